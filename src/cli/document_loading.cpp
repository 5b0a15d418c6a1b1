/*
 * Carries a command from its flags to an analysed document. readPipelineOptions checks the flags
 * and fills the analysis settings, which a caller hands to analysePath; confirmEveryVariant then
 * works on the text and spans of the resulting job, with the subject list read earlier. ingestFile
 * is the shorter road, stopping after extraction. Both roads read the bytes first, then build a
 * PdfSupport tied to a stop token, so the source of that token has to outlive it.
 */
#include "cli/document_loading.h"

#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/interrupt.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/dictionary/dictionary_text.h"
#include "detect/dictionary/subjects.h"
#include "ingest/extract_document.h"
#include "ingest/pdf/pdf_reader.h"
#include "ingest/ocr/ocr_session.h"
#include "ingest/text_decoding.h"

namespace tarvela::cli {
namespace {

// OCR progress on stderr, redrawn in place: "Page 3 of 10".
class ProgressBar {
 public:
  ProgressBar(bool enabled, Language language) : enabled_(enabled), language_(language) {}
  ~ProgressBar() {
    // Clears the line only if something was drawn, so output that never had a bar gets no escape
    // codes.
    if (shown_) std::cerr << "\r\033[K" << std::flush;
  }
  void show(int done, int total) {
    if (!enabled_ || total <= 0) return;
    constexpr int kWidth = 24;
    // Integer division rounds down: 3 of 10 pages done gives 72 / 10 = 7 marks and 17 spaces. done
    // must stay between 0 and total, or one of the two string lengths turns negative.
    const int filled = done * kWidth / total;
    // The label names the page being worked on, one past those done: done 3 of 10 prints page 4.
    // min keeps the last call, 10 of 10, from printing page 11.
    std::cerr << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
              << (language_ == Language::en ? "Page " : "Pagina ") << std::min(done + 1, total)
              << (language_ == Language::en ? " of " : " di ") << total << std::flush;
    shown_ = true;
  }

 private:
  bool enabled_;
  Language language_;
  bool shown_ = false;
};

// Everything a PDF needs while it is read: the reader, an OCR session bound
// to the stop signal, and the progress bar.
struct PdfSupport {
  // The callbacks capture this, so the object must stay where it was built. bar is declared before
  // session and is therefore destroyed after it.
  PdfSupport(const Context& context, std::stop_token stop)
      : bar(context.stderrIsTerminal, context.language),
        session(std::move(stop), [this](int pages, int) { bar.show(0, pages); },
                [this](int done, int pages) { bar.show(done, pages); }) {}
  ProgressBar bar;
  PdfReader reader;
  OcrSession session;
};

}  // namespace

std::u16string fileNameOf(const std::string& path) {
  // Gives standard input a name with a text extension, since ingestion receives a name along with
  // the bytes.
  if (path == "-") return u"stdin.txt";
  size_t slash = path.find_last_of('/');
  return fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

IngestedDocument ingestFile(const std::string& path, const Context& context) {
  std::string bytes = readFileBytes(path);
  // Starts after the read, so Ctrl-C while waiting for input still ends the process as usual.
  // Declared before pdf, it is destroyed after the OCR session that holds its token.
  const InterruptGuard interrupt;
  PdfSupport pdf(context, interrupt.token());
  return extractDocument(fileNameOf(path), bytes, &pdf.reader, &pdf.session);
}

DocumentJob analysePath(const std::string& path, AnalysisOptions options, const Context& context) {
  std::string bytes = readFileBytes(path);
  if (isBlankInput(bytes)) throw Failure::noText();
  std::optional<InterruptGuard> ownInterrupt;
  // A default stop token has no source behind it, so stop_possible() is false and a guard is
  // created here. A caller's token is kept, and no second guard competes for SIGINT.
  if (!options.stop.stop_possible()) options.stop = ownInterrupt.emplace().token();
  PdfSupport pdf(context, options.stop);
  options.pdfReader = &pdf.reader;
  options.ocrSession = &pdf.session;
  try {
    DocumentJob job = analyseFile(fileNameOf(path), std::move(bytes), options);
    // Ctrl-C after the last stop point: the user still asked to stop.
    if (options.stop.stop_requested()) throw JobStopped();
    return job;
  } catch (const Failure& failure) {
    // A cancelled OCR counts as a stop only when the token was triggered; other failures pass
    // through unchanged.
    if (failure.kind() == FailureKind::OcrCancelled && options.stop.stop_requested()) throw JobStopped();
    throw;
  }
}

bool readUserLists(const Options& options, UserLists& out) {
  // Both flags are checked before either file is opened.
  for (const std::string& flag : kUserListFlags) {
    if (options.has(flag) && options.value(flag) == "-") {
      usageError(flag + " takes a FILE, not standard input");
      return false;
    }
  }
  if (options.has("--dictionary")) out.dictionary = detect::parseDictionary(decodeText(readFileBytes(options.value("--dictionary"))));
  if (options.has("--subjects")) out.subjectsText = decodeText(readFileBytes(options.value("--subjects")));
  return true;
}

std::vector<mask::Subject> confirmEveryVariant(std::u16string_view text, std::u16string_view subjectsText,
                                               detect::SpanList& spans) {
  std::vector<mask::Subject> subjects;
  // The proposals are computed once, from the spans as they came in, before the loop starts
  // replacing spans.
  for (const detect::SubjectProposal& proposal : detect::proposeSubjects(text, subjectsText, spans)) {
    mask::Subject subject{proposal.term, proposal.type, {}};
    for (const detect::VariantProposal& variant : proposal.variants) {
      if (variant.ambiguous) continue;
      subject.variants.push_back(variant.value);
      spans = detect::withConfirmedOccurrences(text, spans, variant.spans);
    }
    // A subject whose variants are all ambiguous is dropped, leaving no entry without variants.
    if (!subject.variants.empty()) subjects.push_back(std::move(subject));
  }
  return subjects;
}

bool readPipelineOptions(const Options& options, PipelineOptions& out) {
  const std::string mode = options.value("--mode", "snella");
  if (mode != "snella" && mode != "fedele" && mode != "domanda") {
    usageError("--mode takes snella, fedele or domanda");
    return false;
  }
  out.format = options.value("--format", "md");
  if (out.format != "md" && out.format != "txt" && out.format != "pdf") {
    usageError("--format takes md, txt or pdf");
    return false;
  }
  if (out.format == "pdf" && !options.has("-o") && !options.has("-d") && !options.has("--zip")) {
    usageError("--format pdf needs -o OUT");
    return false;
  }
  const std::u16string question = fromUtf8(options.value("--question"));
  if (mode == "domanda" && isBlank(question)) {
    usageError("--mode domanda needs --question TEXT");
    return false;
  }
  // The lists are read last, so a wrong flag is reported before any file is opened.
  UserLists lists;
  if (!readUserLists(options, lists)) return false;
  out.analysis.dictionary = std::move(lists.dictionary);
  out.subjectsText = std::move(lists.subjectsText);
  out.analysis.reduce = !options.has("--no-reduce");
  // "domanda" runs as "snella" with a question added; in the other modes a given --question is
  // ignored.
  out.analysis.mode = mode == "fedele" ? "fedele" : "snella";
  if (mode == "domanda") out.analysis.question = question;
  return true;
}

bool isBlank(std::u16string_view text) {
  for (char16_t c : text) {
    if (!unicode::isWhiteSpace(c)) return false;
  }
  return true;
}

const TokenCost& costOf(const std::vector<TokenCost>& costs, const std::string& model) {
  for (const auto& c : costs) {
    if (c.model == model) return c;
  }
  // Needs at least one entry, because front() on an empty vector is undefined.
  return costs.front();
}

void printTokenFigures(const std::vector<TokenCost>& costs, Language language) {
  const TokenCost& openai = costOf(costs, "gpt-generic");
  const TokenCost& claude = costOf(costs, "claude-sonnet-5");
  const bool en = language == Language::en;
  // A separate stream keeps fixed and the precision from sticking to std::cerr. A saving of 41.26
  // prints as 41.3. The line is left open for the caller to end.
  std::ostringstream pct;
  pct << std::fixed << std::setprecision(1) << claude.savedPct;
  std::cerr << (en ? "Tokens before: " : "Token prima: ") << openai.before << " (Claude " << claude.before << ")"
            << (en ? " · after: " : " · dopo: ") << openai.after << " (Claude " << claude.after << ")"
            << " · savedPct " << pct.str() << "%";
}

}  // namespace tarvela::cli
