/*
 * Builds a DocumentJob through three entry points that call one another: analyseFile extracts the
 * pages, analyseText adds the fingerprint of the bytes, and analyseRead does the remaining work.
 * Within analyseRead each step takes the text the previous one left in the job. Detection has to
 * come last, because its spans refer to the final markdown and a later change to that text would
 * misplace them.
 */
#include "app/pipeline.h"

#include "core/failure.h"
#include "core/job_stop.h"
#include "core/sha256.h"
#include "core/unicode.h"
#include "detect/recognize.h"
#include "ingest/extract_document.h"
#include "ingest/pdf/pdf_pages.h"
#include "reduce/question_mode.h"
#include "reduce/reduce_document.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {
namespace {

constexpr size_t kCharactersPerPage = 3'000;

bool isBlankText(std::u16string_view text) {
  // An empty text counts as blank, so a missing question and one made of spaces both skip the
  // question filter.
  for (size_t i = 0; i < text.size(); ++i) {
    if (!unicode::isWhiteSpace(text[i])) return false;
  }
  return true;
}

}  // namespace

std::u16string joinPages(const std::vector<std::u16string>& pages) {
  size_t total = 0;
  // Two extra characters are counted for every page though the first gets no separator, so the
  // reserved space always suffices.
  for (const auto& p : pages) total += p.size() + 2;
  std::u16string joined;
  joined.reserve(total);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i) joined += u"\n\n";
    joined += pages[i];
  }
  return joined;
}

bool isBlankInput(std::string_view bytes) noexcept {
  for (char c : bytes) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and a file of
    // only such bytes would pass for blank.
    if (static_cast<unsigned char>(c) > 32) return false;
  }
  return true;
}

std::vector<int> unprocessedPages(const IngestedDocument& document) {
  std::vector<int> numbers;
  if (document.kind != "pdf") return numbers;
  for (size_t i = 0; i < document.pages.size(); ++i) {
    if (isThinPage(document.pages[i])) numbers.push_back(static_cast<int>(i) + 1);
  }
  return numbers;
}

std::u16string pastedTextFileName(Language language) {
  return language == Language::en ? u"pasted-text.txt" : u"testo-incollato.txt";
}

DocumentJob analyseFile(std::u16string_view fileName, std::string bytes, const AnalysisOptions& options) {
  // This scope covers extraction; analyseRead opens its own because it can also be called
  // directly.
  const JobStopScope scope(options.stop);
  IngestedDocument document =
      extractDocument(fileName, bytes, options.pdfReader, options.ocrSession, options.checkPageCount);
  return analyseText(fileName, std::move(bytes), std::move(document.kind), document.pages, options);
}

DocumentJob analyseText(std::u16string_view fileName, std::string bytes, std::string kind,
                        const std::vector<std::u16string>& pages, const AnalysisOptions& options) {
  return analyseRead(fileName, sha256Hex(std::string_view(bytes)), std::move(kind), pages, options);
}

DocumentJob analyseRead(std::u16string_view fileName, std::string originalSha256, std::string kind,
                        const std::vector<std::u16string>& pages, const AnalysisOptions& options) {
  const JobStopScope scope(options.stop);
  DocumentJob job;
  job.fileName = fileName;
  job.originalSha256 = std::move(originalSha256);
  job.kind = std::move(kind);
  job.rawText = joinPages(pages);
  job.rawTokens = countTokens(job.rawText);
  const bool pdf = job.kind == "pdf";
  // Adding 2,999 before dividing rounds up: 3,000 characters give 1 page and 3,001 give 2. An
  // empty text gives 0, which max raises to 1.
  job.pageCount = pdf ? static_cast<int>(pages.size())
                      : std::max<int>(1, static_cast<int>((job.rawText.size() + kCharactersPerPage - 1) /
                                                          kCharactersPerPage));
  // Called before reduction and detection, so a document with too many pages is refused before
  // that work is spent on it.
  if (options.checkPageCount) options.checkPageCount(job.pageCount);

  job.reductionApplied = options.reduce;
  if (options.reduce) {
    ReductionOptions reduction;
    // An unknown mode name falls back to snella instead of failing.
    reduction.mode = reductionModeFromName(options.mode).value_or(ReductionMode::snella);
    reduction.ocrNoise = pdf;
    ReductionResult reduced = reduceDocument(pages, reduction);
    job.markdown = std::move(reduced.markdown);
    job.reductionStats = reduced.stats;
    job.removed = std::move(reduced.removed);
  } else {
    job.markdown = job.rawText;
  }
  // The filter also runs when reduction is off, on the raw text copied above.
  if (!isBlankText(options.question)) {
    job.markdown = selectForQuestion(job.markdown, options.question).text;
  }

  // Stored even when detection is skipped, so the job still carries the dictionary.
  job.recognitionOptions.dictionary = options.dictionary;
  if (options.detect) job.spans = detect::recognize(job.markdown, job.recognitionOptions);

  if (pdf) job.unprocessedPages = unprocessedPages({job.kind, pages});
  return job;
}

}  // namespace tarvela
