// The document pipeline: one document from bytes (or pasted text) to the
// Document job that review, masking and output work on.
//
// analyseFile = ingestion + analyseText; analyseText joins the pages, counts
// the pages, reduces (unless switched off), applies the question filter and
// runs detection. The steps are synchronous: callers run them off the GUI
// thread and stop them through `AnalysisOptions::stop`: once it is requested
// the job throws JobStopped (core/job_stop.h) within milliseconds, also in
// the middle of reduction or detection.
//
// May throw Failure (any failure of ingestion, reduction or the page-count
// callback). Thread-safety: pure functions of their arguments.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/language.h"
#include "detect/options.h"
#include "detect/span.h"
#include "ingest/ingested_document.h"
#include "reduce/reduce_document.h"

namespace tarvela {

class PdfReader;
class OcrSession;

struct AnalysisOptions {
  bool reduce = true;
  std::string mode = "snella";  // "snella" or "fedele"
  std::u16string question;      // when not blank, the question filter runs after reduction
  std::vector<detect::DictionaryEntry> dictionary;
  // Called with the page count as soon as it is known; throws to stop the job.
  std::function<void(int)> checkPageCount;
  PdfReader* pdfReader = nullptr;    // required for PDF input
  OcrSession* ocrSession = nullptr;  // optional: without it scanned pages stay unread
  // False skips detection (callers that only reduce, such as `tarvela-cli reduce`).
  bool detect = true;
  // The job's stop signal (the OCR session has its own, usually the same).
  std::stop_token stop;
};

// The central record of one loaded document.
struct DocumentJob {
  std::u16string fileName;
  std::string originalSha256;  // SHA-256 of the input's bytes, for the Receipt (the bytes are not kept)
  std::string kind;        // "pdf", "docx", "md", "txt"
  std::u16string rawText;  // the pages joined by blank lines
  int64_t rawTokens = -1;  // o200k_base tokens of rawText, counted once (-1: not counted)
  int pageCount = 1;       // PDF pages, or ceil(rawText length / 3,000), at least 1
  std::u16string markdown;  // the text after reduction and question filter
  bool reductionApplied = true;
  ReductionStats reductionStats;       // what reduction did (zero when it was off)
  std::vector<std::u16string> removed;  // what reduction removed, in removal order
  detect::SpanList spans;  // detection on `markdown`
  detect::RecognitionOptions recognitionOptions;
  std::vector<int> unprocessedPages;  // PDF: 1-based pages still thin after OCR
};

// True when no byte of the input is greater than 32 (spaces, controls or nothing).
bool isBlankInput(std::string_view bytes) noexcept;

DocumentJob analyseFile(std::u16string_view fileName, std::string bytes, const AnalysisOptions& options);
DocumentJob analyseText(std::u16string_view fileName, std::string bytes, std::string kind,
                        const std::vector<std::u16string>& pages, const AnalysisOptions& options);
// analyseText for pages read before (a settings change): the input is not
// read again, only its fingerprint is carried.
DocumentJob analyseRead(std::u16string_view fileName, std::string originalSha256, std::string kind,
                        const std::vector<std::u16string>& pages, const AnalysisOptions& options);

// The pages joined with one blank line: the raw text of a document.
std::u16string joinPages(const std::vector<std::u16string>& pages);

// The 1-based numbers of the pages of a PDF that are still thin (fewer than
// 25 non-white-space characters) after OCR; empty for other kinds.
std::vector<int> unprocessedPages(const IngestedDocument& document);

// The file name of pasted text in the interface language.
std::u16string pastedTextFileName(Language language);

}  // namespace tarvela
