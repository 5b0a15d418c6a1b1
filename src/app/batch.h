// A batch: several files prepared in turn as one body of work, with
// Placeholders numbered across the batch (the same value has the same
// Placeholder in every file), one Session map that restores the joined
// output, and one archive of every output and its Receipt.
//
// Each file runs through the pipeline on its own: it is read by the caller's
// `read` (ingestion, OCR and, when asked, reduction), given a header line
// ("— Document 2 —"), detected again, masked with the map of the files before
// it, and rendered. A file the user reviewed comes from the caller's cache
// instead: its job already carries its header line and its Spans. A file that
// fails, for whatever reason, never stops the batch: it is reported with its
// reason (limited, locked, failed) and left out of the joined text, the map
// and the archive. At most 20 files are processed.
//
// Each ready file keeps the masked Markdown it was rendered from and that
// text's map, so that it can be rendered in another format (or edited)
// without running the pipeline again; joinBatch then makes the joined text
// and map again.
//
// Errors: runBatch and joinBatch throw only when the outputs cannot be joined
// into one map (Failure OriginalMetadataMissing), runBatch also JobStopped
// when the caller's stop signal ends a read; renderArtifact throws what the
// writers throw (PdfUnsupportedText …); makeBatchArchive throws ZipLimit.
// Thread-safety: pure functions of their arguments (plus `read`).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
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
  bool reduce = true;         // handed to the reader
  std::string format = "md";  // "md", "txt" or "pdf"
  Language language = Language::en;
  // The batch's document identity; empty: a fresh one is drawn.
  std::string sourceId;
  // The entries the running map starts with (those of an earlier run of the
  // same files), so that values keep their Placeholders from run to run.
  std::optional<mask::MapEntries> startEntries;
  // A file of this batch was processed before: even a batch of one file is
  // checked for text that is already masked.
  bool earlierFilesProcessed = false;
  // Per position, the job the user changed by review (null: read the file).
  std::vector<std::shared_ptr<const DocumentJob>> cachedJobs;
  // Called after each file, with its position (from 0) and its outcome, so a
  // caller can show the batch's progress while it runs.
  std::function<void(size_t index, const BatchFileResult& file)> onFileDone;
};

enum class BatchFileState {
  Ready,
  Limited,  // over the batch's 20 files, or over the page limit (see `failure`)
  Locked,   // a password-protected PDF
  Failed,
};

struct BatchFileResult {
  std::u16string fileName;
  BatchFileState state = BatchFileState::Failed;
  std::string reason;  // for every state but Ready, in the batch's language (see batchReason)
  std::exception_ptr failure;  // what the file failed with (null for Ready and the batch limit)
  int pageCount = 0;
  // Ready files only:
  std::shared_ptr<const DocumentJob> job;  // the job as masked: header line and Spans included
  bool fromCache = false;                  // the job is the caller's reviewed one
  std::u16string outputBase;               // the result's base name ("lettera")
  std::u16string sourceText;               // the masked Markdown the output is rendered from
  mask::SessionMap sourceMap;              // the file's map, pointed at sourceText
  std::string format;           // of the produced file: "md", "txt" or "pdf"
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
  mask::MapEntries runningEntries;      // every entry the batch's files numbered, in order
  bool anyReady() const;
};

// Reads one file into its Document job (reduced when `reduce`, not
// detected), or throws.
using BatchReader = std::function<DocumentJob(size_t index, bool reduce)>;

BatchResult runBatch(const std::vector<std::u16string>& fileNames, const BatchReader& read,
                     const BatchOptions& options);

// Why a file is not ready, in `language`: the batch limit, the page limit,
// or the message of what it failed with.
std::string batchReason(const BatchFileResult& file, Language language);

// Renders a ready file again from its sourceText in `format`: its name keeps
// its stem, its map is sourceMap re-pointed at the new text, its Receipt
// lists the new file.
void renderArtifact(BatchFileResult& file, const std::string& format);

// Makes the joined text and map again from the ready files.
void joinBatch(BatchResult& batch);

// The archive of a batch: each ready file as "Document N.ext" ("Documento"
// in Italian) and its Receipt beside it (".receipt.md" and ".json").
std::string makeBatchArchive(const BatchResult& batch, const BatchOptions& options);

// The name of the ready file at `position` (from 1) in the archive and in a
// single-file download: "Document 2.md", made safe.
std::u16string batchEntryName(const BatchFileResult& file, size_t position, Language language);

}  // namespace tarvela
