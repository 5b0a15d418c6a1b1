// The document engine bound to the program's pipeline.
#include <memory>
#include <mutex>
#include <optional>

#include "app/build_result.h"
#include "app/desktop/document_engine.h"
#include "app/pipeline.h"
#include "core/job_stop.h"
#include "core/sha256.h"
#include "detect/dictionary/dictionary_text.h"
#include "ingest/extract_document.h"
#include "ingest/ocr/ocr_session.h"
#include "ingest/pdf/pdf_reader.h"
#include "output/file_names.h"
#include "output/output_formats.h"
#include "output/render_output.h"
#include "reduce/split_by_tokens.h"
#include "reduce/tokens/token_costs.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela::desktop {

namespace {

// The engine's record of one analysed document.
struct EngineJob {
  DocumentJob job;
  // Already adjusted for the Claude family, unlike job.rawTokens, which keeps the unadjusted
  // count.
  int64_t rawTokens = 0;  // Claude tokens of the raw text, the basis of every saving
};

// Recovers the record behind the type-erased `job` pointer. The cast is unchecked, so the document
// must come from analyse() below, not from another engine or with an empty `job`. The reference is
// valid only while some copy of the document keeps the record alive.
const EngineJob& engineJob(const AnalysedDocument& document) {
  return *static_cast<const EngineJob*>(document.job.get());
}

// The PDF reader, created on the first PDF and shared by later loads.
PdfReader& pdfReader() {
  // Loads run on workers, so two first PDFs can arrive together: call_once lets one construct the
  // reader while the other waits. If construction throws, the flag stays unset and the next PDF
  // tries again.
  static std::once_flag once;
  static std::unique_ptr<PdfReader> reader;
  std::call_once(once, [] { reader = std::make_unique<PdfReader>(); });
  return *reader;
}

bool looksLikePdf(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == '%' && bytes[1] == 'P'; }

// Works in two stages: obtain a ReadDocument (from the bytes, or the one an earlier load left in
// the request), then analyse its pages. Both paths meet at analyseRead, so a settings change goes
// through the same analysis as a first load.
AnalysedDocument analyse(const AnalysisRequest& request) {
  const JobStopScope scope(request.stop);
  AnalysisOptions options;
  options.stop = request.stop;
  options.reduce = request.reduce;
  options.mode = request.mode;
  options.question = request.question;
  options.dictionary = detect::parseDictionary(request.dictionaryText);
  options.checkPageCount = request.checkPageCount;
  options.detect = request.detect;

  // Declared before the session because the session's start callback writes to it by reference.
  int ocrPages = 0;
  std::optional<OcrSession> session;
  // With an earlier read there are no bytes to look at and nothing to recognise, so neither the
  // reader nor a session is set up.
  if (!request.read && looksLikePdf(request.bytes)) {
    options.pdfReader = &pdfReader();
    session.emplace(
        request.stop,
        [&ocrPages, &request](int toRecognise, int total) {
          if (request.onOcrStart) request.onOcrStart(toRecognise, total);
          ocrPages = toRecognise;
        },
        request.onOcrProgress);
    options.ocrSession = &*session;
  }
  // Declared after `session`, hence destroyed before it: end() runs while the session still
  // exists, also when extraction or analysis throws.
  struct EndSession {
    std::optional<OcrSession>& session;
    ~EndSession() {
      if (session) session->end();
    }
  } endSession{session};

  // The file is read (and recognised) once per document; a settings change
  // analyses the same pages again.
  std::shared_ptr<const ReadDocument> read = request.read;
  if (!read) {
    IngestedDocument ingested =
        extractDocument(request.fileName, request.bytes, options.pdfReader, options.ocrSession, options.checkPageCount);
    auto fresh = std::make_shared<ReadDocument>();
    fresh->kind = std::move(ingested.kind);
    fresh->pages = std::move(ingested.pages);
    // The fingerprint is taken now and kept, since a later load of the same document arrives with
    // empty `bytes`.
    fresh->originalSha256 = sha256Hex(std::string_view(request.bytes));
    fresh->ocrPages = ocrPages;
    read = std::move(fresh);
  }
  auto record = std::make_shared<EngineJob>();
  record->job = analyseRead(request.fileName, read->originalSha256, read->kind, read->pages, options);
  record->rawTokens = adjustForFamily(record->job.rawTokens, TokenFamily::claude);

  AnalysedDocument document;
  document.fileName = record->job.fileName;
  document.markdown = record->job.markdown;
  document.pageCount = record->job.pageCount;
  document.unprocessedPages = record->job.unprocessedPages;
  document.ocrPages = read->ocrPages;
  document.read = read;
  document.reviewNeeded = !record->job.spans.empty();
  document.spans = record->job.spans;
  // Moved last, because the assignments above still read through `record`.
  document.job = std::move(record);
  return document;
}

BuiltResult build(const AnalysedDocument& document, const BuildRequest& request) {
  const EngineJob& record = engineJob(document);
  return buildJobResult(record.job, record.rawTokens, request);
}

}  // namespace

// Translates the request into ResultOptions, picks the text to build from, and measures the saving
// on the finished output. The job itself is never changed, so one analysed document can be built
// repeatedly with different settings.
BuiltResult buildJobResult(const DocumentJob& job, int64_t rawClaudeTokens, const BuildRequest& request) {
  ResultOptions options;
  options.protect = request.protect;
  // A borrowed pointer: the request's shared_ptr keeps the map alive for the length of this call.
  options.previousMap = request.previousMap.get();
  options.subjects = request.subjects;
  if (request.maxTokens > 0) options.maxTokens = request.maxTokens;
  options.language = request.language;
  options.stop = request.stop;

  // A review operation on an edited result may have replaced the text.
  std::optional<DocumentJob> replaced;
  // The spans are positions in request.markdown, so a differing text has to replace the job's own
  // or they would point at the wrong characters. The job is copied only in that case; an empty
  // text means the job's own is used.
  if (!request.markdown.empty() && request.markdown != job.markdown) {
    replaced.emplace(job);
    replaced->markdown = request.markdown;
  }
  JobResult built = buildResult(replaced ? *replaced : job, request.spans, options);

  BuiltResult result;
  // Counted before the next line moves the output away.
  result.savedPct = savedPercentage(rawClaudeTokens, countTokens(built.output, TokenFamily::claude));
  result.output = std::move(built.output);
  result.name = std::move(built.name);
  result.coveredItems = request.protect ? static_cast<int>(request.spans.size()) : 0;
  result.map = std::move(built.map);
  result.receipt = std::move(built.receipt);
  return result;
}

// The temporary document owns the record until the end of this expression, so the job is copied
// out before the record is freed.
DocumentJob analyseDocumentJob(const AnalysisRequest& request) { return engineJob(analyse(request)).job; }

DocumentEngine pipelineEngine() {
  DocumentEngine engine;
  engine.isBlankInput = [](const std::string& bytes) { return tarvela::isBlankInput(bytes); };
  engine.analyse = analyse;
  engine.build = build;
  engine.split = [](const std::u16string& text, int64_t maxTokens, const std::function<void(double)>& progress,
                    std::stop_token stop) {
    return splitByTokens(text, static_cast<double>(maxTokens), TokenFamily::claude, progress, stop);
  };
  engine.render = [](const std::u16string& text, const std::string& format, const std::u16string& baseName) {
    RenderedOutput rendered = renderOutput(text, format, baseName);
    return RenderedFile{std::move(rendered.bytes), std::move(rendered.mime), std::move(rendered.text)};
  };
  engine.tokenFigures = [](const AnalysedDocument& document, const std::u16string& after) {
    const EngineJob& record = engineJob(document);
    // Tokenised once for both families: this plain count is the ChatGPT figure, and the Claude one
    // is derived from it, just as rawTokens was from the job's count.
    const int64_t rawAfter = countTokens(after);
    return TokenFigures{record.job.rawTokens, rawAfter, record.rawTokens,
                        adjustForFamily(rawAfter, TokenFamily::claude)};
  };
  engine.claudeTokens = [](const std::u16string& text) { return countTokens(text, TokenFamily::claude); };
  engine.fileName = [](const std::u16string& baseName, const std::string& format, int part, int partCount,
                       Language language) {
    return preparedFileName(baseName, outputFormat(format).extension, part, partCount, language);
  };
  engine.formats = {"md", "txt", "pdf"};
  return engine;
}

}  // namespace tarvela::desktop
