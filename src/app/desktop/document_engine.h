// The document engine as the desktop controller sees it: the pipeline steps
// it runs off the GUI thread, gathered behind one value so that the
// controller does not depend on how each step is implemented.
//
// `pipelineEngine()` binds the steps to the program's pipeline (analysis,
// result building, splitting, rendering, token savings). Tests bind them to
// small functions of their own to control timing and failures.
//
// Every step is called on a worker thread, never on the GUI thread, and may
// throw tarvela::Failure (or any std::exception); the controller turns the
// failure into its message. A step must not touch Qt widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "core/language.h"
#include "detect/span.h"
#include "mask/masking.h"
#include "mask/session_map.h"
#include "output/receipt.h"

namespace tarvela {
struct DocumentJob;
}

namespace tarvela::desktop {

// A file as read: its pages (after OCR) and the fingerprint of its bytes.
// Kept with the analysed document so that a settings change analyses the
// same pages again without reading or recognising the file a second time.
struct ReadDocument {
  std::string kind;  // "pdf", "docx", "md", "txt"
  std::vector<std::u16string> pages;
  std::string originalSha256;
  int ocrPages = 0;  // pages recognised with OCR when it was read
};

// What one load asks of the analysis.
struct AnalysisRequest {
  std::u16string fileName;
  std::string bytes;
  bool reduce = true;
  std::string mode = "snella";      // "snella" or "fedele" (a question reduces as "snella")
  std::u16string question;          // non-empty only in question mode
  std::u16string dictionaryText;    // one entry per line, optionally "=CATEGORY"
  // Called with the page count as soon as it is known; throws to stop the job.
  std::function<void(int)> checkPageCount;
  // OCR of scanned pages: start (pages to recognise, total pages) and
  // progress (pages done, pages to recognise). onStart may throw to stop.
  std::function<void(int, int)> onOcrStart;
  std::function<void(int, int)> onOcrProgress;
  std::stop_token stop;  // the load's stop signal: cancels OCR; a superseded load throws JobStopped
  // The file as read by an earlier load of the same document: when set,
  // `bytes` is empty and the pages are analysed again as they are.
  std::shared_ptr<const ReadDocument> read;
  // False skips detection (the batch detects each file again with its header line).
  bool detect = true;
};

// The analysed document (the Document job) with the figures the screen shows.
struct AnalysedDocument {
  std::u16string fileName;
  std::u16string markdown;  // the text detection, review and masking work on
  int pageCount = 1;
  std::vector<int> unprocessedPages;  // 1-based pages still without text after OCR
  int ocrPages = 0;                   // pages recognised with OCR
  bool reviewNeeded = false;          // detected values, or long digit runs that may be data
  detect::SpanList spans;             // detection on `markdown`
  std::shared_ptr<const ReadDocument> read;  // the file as read, for later loads of the same document
  std::shared_ptr<const void> job;    // the engine's own record of the job
};

struct BuildRequest {
  bool protect = false;
  int64_t maxTokens = 0;  // 0 = no splitting
  // The text to build from: the document's Markdown, or the text a review
  // operation on an edited result restored (the review's own text).
  std::u16string markdown;
  detect::SpanList spans;  // the accepted spans over `markdown`
  // An earlier map of the same document, so values keep their Placeholders.
  std::shared_ptr<const mask::SessionMap> previousMap;
  std::vector<mask::Subject> subjects;
  Language language = Language::en;  // of the Receipt's notice
  std::stop_token stop;  // the build's stop signal: a superseded build throws JobStopped
};

// The Job result.
struct BuiltResult {
  std::u16string output;  // the (masked) Markdown
  std::u16string name;    // output base name with extension (the input file name when not protecting)
  int coveredItems = 0;   // accepted Spans replaced by Placeholders (0 without protection)
  double savedPct = 0;    // Claude token saving of the output against the raw text, in percent
  mask::SessionMap map;   // describes `output` (its current record not yet stamped)
  Receipt receipt;
};

// buildResult for a document job whose raw text counts `rawClaudeTokens`
// Claude tokens: what `pipelineEngine().build` does, for engines that keep
// a real DocumentJob (tests bind it to fakes of the other steps).
// May throw Failure (masking's errors).
BuiltResult buildJobResult(const DocumentJob& job, int64_t rawClaudeTokens, const BuildRequest& request);

// Token counts of the document's raw text (before) and of a produced text
// (after), in each counting family: ChatGPT counts o200k_base tokens, Claude
// the adjusted count derived from them.
struct TokenFigures {
  int64_t chatgptBefore = 0;
  int64_t chatgptAfter = 0;
  int64_t claudeBefore = 0;
  int64_t claudeAfter = 0;
};

struct RenderedFile {
  std::string bytes;
  std::string mime;
  std::u16string text;  // the text the file shows
};

struct DocumentEngine {
  // True when the input holds no byte above 32 (spaces and controls only).
  std::function<bool(const std::string& bytes)> isBlankInput;
  std::function<AnalysedDocument(const AnalysisRequest&)> analyse;
  std::function<BuiltResult(const AnalysedDocument&, const BuildRequest&)> build;
  // Parts of at most maxTokens tokens; progress is a fraction from 0 to 1.
  // Throws Failure TokenSplitLimit when a Placeholder does not fit.
  std::function<std::vector<std::u16string>(const std::u16string& text, int64_t maxTokens,
                                            const std::function<void(double)>& progress,
                                            std::stop_token stop)>
      split;
  // The file of a text in a format ("md", "txt", "pdf") under a base name.
  std::function<RenderedFile(const std::u16string& text, const std::string& format,
                             const std::u16string& baseName)>
      render;
  // The token figures of `after` against the document's raw text (the raw
  // text's count is the one the analysis made); the saving shown is the
  // Claude one.
  std::function<TokenFigures(const AnalysedDocument& document, const std::u16string& after)> tokenFigures;
  // The Claude token count of one text: the figure of each part of a split.
  std::function<int64_t(const std::u16string& text)> claudeTokens;
  // The name of produced file `part` (from 1) of `partCount` in a format,
  // from the base name, with the part word of the interface language.
  std::function<std::u16string(const std::u16string& baseName, const std::string& format, int part, int partCount,
                               Language language)>
      fileName;
  // The formats `render` can write, in the order the screen offers them.
  std::vector<std::string> formats;
};

// The engine bound to the program's pipeline.
DocumentEngine pipelineEngine();

// The Document job of a file read as `pipelineEngine().analyse` reads it (the
// shared PDF reader, an OCR session with the request's callbacks and stop
// signal, the page limit). Called on a worker thread; may throw Failure.
DocumentJob analyseDocumentJob(const AnalysisRequest& request);

}  // namespace tarvela::desktop
