#include "app/batch.h"

#include "app/error_message.h"
#include "core/failure.h"
#include "core/utf.h"
#include "detect/recognize.h"
#include "ingest/input_limits.h"
#include "mask/map_history.h"
#include "mask/placeholder.h"
#include "output/file_names.h"
#include "output/output_formats.h"
#include "output/zip_archive.h"

namespace tarvela {
namespace {

std::u16string documentWord(Language language) { return language == Language::en ? u"Document " : u"Documento "; }

// "— Document 2 —" and a line break, in front of a file's text.
std::u16string headerLine(size_t position, Language language) {
  return u"\u2014 " + documentWord(language) + fromUtf8(std::to_string(position)) + u" \u2014\n";
}

// True when the text holds a Placeholder as masking writes it or an
// assistant alters it ("[PERSONA_1]", "{persona 2}"): an earlier output.
// Other bracketed numbers, such as the link references "[L1]" that
// reduction itself writes, do not count.
bool hasPlaceholderLikeText(std::u16string_view text) {
  bool found = false;
  mask::forEachPlaceholderLike(text, [&](const mask::PlaceholderLike& like) {
    found = like.known();
    return !found;
  });
  return found;
}

std::string pagesReason(Language language) {
  const std::string pages = std::to_string(limits::kMaxDocumentPages);
  return language == Language::en ? "over " + pages + " pages" : "oltre le " + pages + " pagine";
}

// One file through the pipeline; throws what the file fails with.
BatchFileResult prepare(size_t position, DocumentJob job, const BatchOptions& options, bool severalFiles,
                        const mask::SessionMap* runningMap, const std::string& sourceId) {
  BatchFileResult file;
  file.fileName = job.fileName;
  file.pageCount = job.pageCount;
  if (job.markdown.find_first_not_of(u" \t\r\n\f\v") == std::u16string::npos) throw Failure::noText();
  if (!job.unprocessedPages.empty()) throw Failure::noTextAfterOcr();
  if (severalFiles && hasPlaceholderLikeText(job.markdown)) throw Failure::alreadyMasked();

  job.markdown = headerLine(position, options.language) + job.markdown;
  job.spans = detect::recognize(job.markdown);
  ResultOptions resultOptions;
  resultOptions.protect = options.protect;
  resultOptions.previousMap = runningMap;
  resultOptions.language = options.language;
  JobResult result = buildResult(job, job.spans, resultOptions);
  stampDocument(result.map, sourceId, u"Tarvela");

  const OutputFormat& format = outputFormat(options.format);
  file.rendered = renderOutput(result.output, options.format, baseName(result.name));
  file.artifactName = baseName(result.name) + u".tarvela." + fromUtf8(format.extension);
  file.map = mask::rebase(result.output, file.rendered.text, result.map);
  file.receipt = addReceiptArtifacts(result.receipt, {file.rendered.bytes}, options.format);
  file.counts = std::move(result.counts);
  file.state = BatchFileState::Ready;
  return file;
}

}  // namespace

bool BatchResult::anyReady() const {
  for (const auto& f : files) {
    if (f.state == BatchFileState::Ready) return true;
  }
  return false;
}

BatchResult runBatch(const std::vector<std::u16string>& fileNames, const BatchReader& read,
                     const BatchOptions& options) {
  BatchResult batch;
  batch.sourceId = mask::newSourceId();
  batch.files.reserve(fileNames.size());  // the running map points into it
  const mask::SessionMap* runningMap = nullptr;
  for (size_t i = 0; i < fileNames.size(); ++i) {
    BatchFileResult file;
    file.fileName = fileNames[i];
    if (i >= kMaxBatchFiles) {
      file.state = BatchFileState::Limited;
      file.reason = options.language == Language::en ? "over the 20-file batch limit" : "oltre i 20 file del lotto";
      batch.files.push_back(std::move(file));
      if (options.onFileDone) options.onFileDone(i, batch.files.back());
      continue;
    }
    try {
      file = prepare(i + 1, read(i), options, fileNames.size() > 1, runningMap, batch.sourceId);
    } catch (const Failure& failure) {
      file.fileName = fileNames[i];
      switch (failure.kind()) {
        case FailureKind::PdfPasswordProtected:
          file.state = BatchFileState::Locked;
          file.reason = errorMessage(failure, options.language);
          break;
        case FailureKind::TooManyPages:
          file.state = BatchFileState::Limited;
          file.reason = pagesReason(options.language);
          break;
        default:
          file.state = BatchFileState::Failed;
          file.reason = errorMessage(failure, options.language);
      }
    }
    batch.files.push_back(std::move(file));
    if (batch.files.back().state == BatchFileState::Ready) runningMap = &batch.files.back().map;
    if (options.onFileDone) options.onFileDone(i, batch.files.back());
  }

  std::vector<mask::BatchItem> items;
  for (const auto& f : batch.files) {
    if (f.state == BatchFileState::Ready) items.push_back({f.rendered.text, f.map});
  }
  if (!items.empty()) {
    mask::MergedBatch merged = mask::mergeBatch(items, batch.sourceId);
    batch.joinedText = std::move(merged.text);
    batch.map = std::move(merged.map);
  }
  return batch;
}

std::string makeBatchArchive(const BatchResult& batch, const BatchOptions& options) {
  std::vector<ArchiveEntry> entries;
  size_t position = 0;
  for (const auto& f : batch.files) {
    ++position;
    if (f.state != BatchFileState::Ready) continue;
    const std::u16string base = documentWord(options.language) + fromUtf8(std::to_string(position));
    entries.push_back({base + u"." + fromUtf8(outputFormat(options.format).extension), f.rendered.bytes});
    entries.push_back({receiptFileName(base, "md", options.language), toUtf8(receiptToMarkdown(f.receipt, options.language))});
    entries.push_back({receiptFileName(base, "json", options.language), receiptToJson(f.receipt)});
  }
  return makeZip(std::move(entries));
}

}  // namespace tarvela
