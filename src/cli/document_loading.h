// Loading a document from the terminal: reads the file, gives ingestion the
// PDF reader and an OCR session, shows OCR progress on stderr when it is a
// terminal ("Page 3 of 10"), and turns Ctrl-C into a clean cancellation.
#pragma once

#include <functional>
#include <string>

#include "app/pipeline.h"
#include "cli/command.h"
#include "ingest/ingested_document.h"

namespace tarvela::cli {

// The file name ingestion sees: the last component of the path.
std::u16string fileNameOf(const std::string& path);

// Ingests `path` as extractDocument does. Throws Failure (OcrCancelled after Ctrl-C).
IngestedDocument ingestFile(const std::string& path, const Context& context);

// Runs analyseFile on `path` with `options` (the PDF reader and OCR session are
// added here). Throws Failure (OcrCancelled after Ctrl-C).
DocumentJob analysePath(const std::string& path, AnalysisOptions options, const Context& context);

}  // namespace tarvela::cli
