// extractDocument: the entry point of ingestion, from the bytes of one input
// file to its Ingested document.
//
// Enforces the input limits (file size before format detection, unpacked DOCX
// size before unpacking, PDF page count before any page is read, text length
// after extraction), detects the format, decodes text files itself and hands
// PDF and DOCX files to their readers. Ingestion keeps no state: a failure
// leaves nothing behind.
//
// May throw Failure: InputTooLarge, DocxCorrupt (hiding every lower-level
// reason of a DOCX failure), PdfPasswordProtected, PdfDamaged,
// UnsupportedFormat, ComponentMissing (a PDF without a PDF reader),
// OcrCancelled, or a text decoding failure.
// Thread-safety: safe to call from any thread with its own reader and session.
#pragma once

#include <functional>
#include <string_view>

#include "ingest/ingested_document.h"

namespace tarvela {

class PdfReader;
class OcrSession;

// `pdfReader` is required for PDF input; `ocrSession` is optional (without it
// scanned pages are not recognised); `checkPageCount` is called with a PDF's
// page count as soon as it is known and may throw to stop ingestion.
IngestedDocument extractDocument(std::u16string_view fileName, std::string_view bytes, PdfReader* pdfReader,
                                 OcrSession* ocrSession, const std::function<void(int)>& checkPageCount = {});

}  // namespace tarvela
