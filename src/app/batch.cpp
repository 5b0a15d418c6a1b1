#include "app/batch.h"

#include <algorithm>

#include "app/error_message.h"
#include "core/failure.h"
#include "core/job_stop.h"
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

// A reviewed job keeps the header line of the position its file had when it
// was reviewed; once an earlier file is removed, the line takes the file's
// new position, so the text, the joined text and the archive agree.
void renumberHeader(DocumentJob& job, size_t position, Language language) {
  const size_t lineEnd = job.markdown.find(u'\n');
  if (lineEnd == std::u16string::npos) return;
  const std::u16string_view line = std::u16string_view(job.markdown).substr(0, lineEnd + 1);
  const std::u16string wanted = headerLine(position, language);
  if (line == wanted) return;
  bool isHeader = false;
  for (Language words : {Language::en, Language::it}) {
    const std::u16string start = u"\u2014 " + documentWord(words);
    const std::u16string_view end = u" \u2014\n";
    if (line.size() <= start.size() + end.size() || !line.starts_with(start) || !line.ends_with(end)) continue;
    const std::u16string_view number = line.substr(start.size(), line.size() - start.size() - end.size());
    isHeader = std::all_of(number.begin(), number.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (isHeader) break;
  }
  if (!isHeader) return;
  const size_t oldLength = line.size();
  for (const auto& span : job.spans) {
    if (span.start < oldLength) return;  // a Span inside the line: leave the text as it is
  }
  job.markdown.replace(0, oldLength, wanted);
  for (auto& span : job.spans) {
    span.start = span.start - oldLength + wanted.size();
    span.end = span.end - oldLength + wanted.size();
  }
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

std::string batchLimitReason(Language language) {
  return language == Language::en ? "over the 20-file batch limit" : "oltre i 20 file del lotto";
}

// A failure that is none of the program's own (out of memory in one file,
// for instance): the file is left out, the batch goes on.
std::string unexpectedReason(Language language) {
  return language == Language::en ? "This file could not be processed." : "Non è stato possibile elaborare questo file.";
}

// Renders the masked Markdown of a ready file in `format`.
void render(BatchFileResult& file, const std::string& format) {
  const OutputFormat& output = outputFormat(format);
  RenderedOutput rendered = renderOutput(file.sourceText, format, file.outputBase);
  mask::SessionMap map = mask::rebase(file.sourceText, rendered.text, file.sourceMap);
  file.receipt = addReceiptArtifacts(file.receipt, {rendered.bytes}, format);
  file.rendered = std::move(rendered);
  file.map = std::move(map);
  file.format = format;
  file.artifactName = file.outputBase + u".tarvela." + fromUtf8(output.extension);
}

// One file through the pipeline; throws what the file fails with.
BatchFileResult prepare(size_t position, DocumentJob job, bool fromCache, const BatchOptions& options,
                        bool checkMasked, const mask::SessionMap& runningMap, const std::string& sourceId) {
  BatchFileResult file;
  file.fileName = job.fileName;
  file.pageCount = job.pageCount;
  if (job.markdown.find_first_not_of(u" \t\r\n\f\v") == std::u16string::npos) throw Failure::noText();
  if (!job.unprocessedPages.empty()) throw Failure::noTextAfterOcr();
  if (checkMasked && hasPlaceholderLikeText(job.markdown)) throw Failure::alreadyMasked();

  if (fromCache) {
    renumberHeader(job, position, options.language);
  } else {
    job.markdown = headerLine(position, options.language) + job.markdown;
    job.spans = detect::recognize(job.markdown);
  }
  ResultOptions resultOptions;
  resultOptions.protect = options.protect;
  resultOptions.previousMap = runningMap.entries.empty() ? nullptr : &runningMap;
  resultOptions.language = options.language;
  JobResult result = buildResult(job, job.spans, resultOptions);
  stampDocument(result.map, sourceId, u"Tarvela");

  file.outputBase = baseName(result.name);
  file.sourceText = std::move(result.output);
  file.sourceMap = std::move(result.map);
  file.receipt = std::move(result.receipt);
  file.counts = std::move(result.counts);
  render(file, options.format);
  file.job = std::make_shared<const DocumentJob>(std::move(job));
  file.fromCache = fromCache;
  file.state = BatchFileState::Ready;
  return file;
}

// The state of a file that failed with `failure`.
void setFailure(BatchFileResult& file, std::exception_ptr failure, Language language) {
  file.failure = failure;
  file.state = BatchFileState::Failed;
  try {
    std::rethrow_exception(failure);
  } catch (const Failure& f) {
    if (f.kind() == FailureKind::PdfPasswordProtected) file.state = BatchFileState::Locked;
    if (f.kind() == FailureKind::TooManyPages) file.state = BatchFileState::Limited;
  } catch (...) {
  }
  file.reason = batchReason(file, language);
}

}  // namespace

bool BatchResult::anyReady() const {
  for (const auto& f : files) {
    if (f.state == BatchFileState::Ready) return true;
  }
  return false;
}

std::string batchReason(const BatchFileResult& file, Language language) {
  if (file.state == BatchFileState::Ready) return {};
  if (!file.failure) return batchLimitReason(language);
  try {
    std::rethrow_exception(file.failure);
  } catch (const Failure& failure) {
    if (failure.kind() == FailureKind::TooManyPages) return pagesReason(language);
    return errorMessage(failure, language);
  } catch (...) {
  }
  return unexpectedReason(language);
}

BatchResult runBatch(const std::vector<std::u16string>& fileNames, const BatchReader& read,
                     const BatchOptions& options) {
  BatchResult batch;
  batch.sourceId = options.sourceId.empty() ? mask::newSourceId() : options.sourceId;
  batch.files.reserve(fileNames.size());
  mask::SessionMap runningMap;
  if (options.startEntries) runningMap.entries = *options.startEntries;
  const bool checkMasked = fileNames.size() > 1 || options.earlierFilesProcessed;
  for (size_t i = 0; i < fileNames.size(); ++i) {
    BatchFileResult file;
    file.fileName = fileNames[i];
    if (i >= kMaxBatchFiles) {
      file.state = BatchFileState::Limited;
      file.reason = batchLimitReason(options.language);
    } else {
      const std::shared_ptr<const DocumentJob> cached = i < options.cachedJobs.size() ? options.cachedJobs[i] : nullptr;
      try {
        DocumentJob job = cached ? *cached : read(i, options.reduce);
        file = prepare(i + 1, std::move(job), cached != nullptr, options, checkMasked, runningMap, batch.sourceId);
      } catch (const JobStopped&) {
        throw;  // the caller stopped the batch: no file is left to report
      } catch (...) {
        // Whatever one file fails with (even running out of memory on it)
        // fails that file only.
        file.fileName = fileNames[i];
        setFailure(file, std::current_exception(), options.language);
      }
    }
    batch.files.push_back(std::move(file));
    const BatchFileResult& done = batch.files.back();
    if (done.state == BatchFileState::Ready) runningMap = done.map;
    if (options.onFileDone) options.onFileDone(i, done);
  }
  batch.runningEntries = std::move(runningMap.entries);
  joinBatch(batch);
  return batch;
}

void renderArtifact(BatchFileResult& file, const std::string& format) { render(file, format); }

void joinBatch(BatchResult& batch) {
  std::vector<mask::BatchItem> items;
  for (const auto& f : batch.files) {
    if (f.state == BatchFileState::Ready) items.push_back({f.rendered.text, f.map});
  }
  batch.joinedText.clear();
  batch.map = mask::SessionMap();
  if (items.empty()) return;
  mask::MergedBatch merged = mask::mergeBatch(items, batch.sourceId);
  batch.joinedText = std::move(merged.text);
  batch.map = std::move(merged.map);
}

std::u16string batchEntryName(const BatchFileResult& file, size_t position, Language language) {
  const std::u16string name = documentWord(language) + fromUtf8(std::to_string(position)) + u"." +
                              fromUtf8(outputFormat(file.format).extension);
  return safeEntryNames({name}).front();
}

std::string makeBatchArchive(const BatchResult& batch, const BatchOptions& options) {
  std::vector<ArchiveEntry> entries;
  size_t position = 0;
  for (const auto& f : batch.files) {
    ++position;
    if (f.state != BatchFileState::Ready) continue;
    const std::u16string base = documentWord(options.language) + fromUtf8(std::to_string(position));
    entries.push_back({base + u"." + fromUtf8(outputFormat(f.format).extension), f.rendered.bytes});
    entries.push_back({receiptFileName(base, "md", options.language), toUtf8(receiptToMarkdown(f.receipt, options.language))});
    entries.push_back({receiptFileName(base, "json", options.language), receiptToJson(f.receipt)});
  }
  return makeZip(std::move(entries));
}

}  // namespace tarvela
