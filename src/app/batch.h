// A batch: several files prepared in turn as one body of work, with
// Placeholders numbered across the batch (the same value has the same
// Placeholder in every file), one Session map that restores the joined
// output, and one archive of every output and its Receipt.
//
// Each file runs through the pipeline on its own: it is read by the caller's
// `read` (ingestion, OCR and reduction, as the program does it), given a
// header line ("— Document 2 —"), detected again, masked with the map of the
// files before it, and rendered. A file that fails never stops the batch: it
// is reported with its reason (limited, locked, failed) and left out of the
// joined text, the map and the archive. At most 20 files are processed.
//
// Errors: runBatch itself throws only when the outputs cannot be joined into
// one map (Failure OriginalMetadataMissing); makeBatchArchive throws ZipLimit.
// Thread-safety: pure functions of their arguments (plus `read`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/build_result.h"
#include "app/pipeline.h"
#include "core/language.h"
#include "mask/session_map.h"
#include "output/receipt.h"
#include "output/render_output.h"

namespace tarvela {

inline constexpr size_t kMaxBatchFiles = 20;

struct BatchFileResult;

struct BatchOptions {
  bool protect = true;
  std::string format = "md";  // "md", "txt" or "pdf"
  Language language = Language::en;
  // Called after each file, with its position (from 0) and its outcome, so a
  // caller can show the batch's progress while it runs.
  std::function<void(size_t index, const BatchFileResult& file)> onFileDone;
};

enum class BatchFileState {
  Ready,
  Limited,  // over the batch's 20 files, or over the page limit (see `reason`)
  Locked,   // a password-protected PDF
  Failed,
};

struct BatchFileResult {
  std::u16string fileName;
  BatchFileState state = BatchFileState::Failed;
  std::string reason;  // for every state but Ready, in the interface language
  int pageCount = 0;
  std::u16string artifactName;  // the produced file's name (…".tarvela.md")
  RenderedOutput rendered;
  mask::SessionMap map;  // the file's map, re-pointed at the rendered text
  Receipt receipt;
  mask::CategoryCounts counts;
};

struct BatchResult {
  std::string sourceId;                 // the batch's document identity
  std::vector<BatchFileResult> files;   // in the order given
  std::u16string joinedText;            // the ready outputs, header lines included, joined by blank lines
  mask::SessionMap map;                 // restores the joined text
  bool anyReady() const;
};

// Reads one file into its Document job (reduced, not detected), or throws.
using BatchReader = std::function<DocumentJob(size_t index)>;

BatchResult runBatch(const std::vector<std::u16string>& fileNames, const BatchReader& read,
                     const BatchOptions& options);

// The archive of a batch: each ready file as "Document N.ext" ("Documento"
// in Italian) and its Receipt beside it (".receipt.md" and ".json").
std::string makeBatchArchive(const BatchResult& batch, const BatchOptions& options);

}  // namespace tarvela
