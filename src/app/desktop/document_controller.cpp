/*
 * Takes one document from input to output files: load analyses it, build produces the protected or
 * reduced text, and startConversion renders the files that the commit methods and saveMap work on.
 * Each stage runs on a worker with copies or shared snapshots and posts its result through the
 * mailbox. The callback drops that result if generation_ or conversionGeneration_ has moved on
 * since. A changed setting or review calls invalidate or load, which makes running work stale, and
 * maybeAutoRun then starts the next build.
 */
#include "app/desktop/document_controller.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <set>

#include "app/build_result.h"
#include "app/desktop/input_file.h"
#include "app/desktop/qt_text.h"
#include "app/desktop/worker.h"
#include "app/error_message.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/regex.h"
#include "core/utf.h"
#include "mask/documents.h"
#include "mask/map_history.h"
#include "mask/placeholder.h"
#include "mask/restore.h"
#include "output/file_names.h"
#include "output/receipt.h"

namespace tarvela::desktop {

// The outcome of one load, filled on the worker.
struct DocumentController::LoadOutcome {
  // Empty unless the analysis succeeded. finishLoad may still turn a present document down, for
  // blank text or too many pages, and then fills notice itself.
  std::optional<AnalysedDocument> document;
  Notice notice = Notice::None;
  std::exception_ptr failure;
  int pages = 0;
  bool unreadable = false;
  bool password = false;
};

// An accepted edit of the output: the edited text and the map re-pointed at it.
struct DocumentController::Edited {
  std::u16string text;
  mask::SessionMap map;
};

namespace {


// Tells failures caused by the input itself from the rest. FileNotFound is absent because the load
// worker handles it, and sets unreadable, before it calls this.
bool isUnreadableFailure(const Failure& failure) {
  switch (failure.kind()) {
    case FailureKind::InputTooLarge:
    case FailureKind::DocxCorrupt:
    case FailureKind::PdfUnsupportedText:
    case FailureKind::PdfPasswordProtected:
    case FailureKind::PdfDamaged:
    case FailureKind::UnsupportedFormat:
      return true;
    default:
      return false;
  }
}

// True when a text holds a run of digits that may be personal data (an
// account, a phone or a case number).
bool hasLongDigitRun(std::u16string_view text) {
  // A digit, at least five digits or separators, then a digit, so seven characters at the least:
  // "12-34-56" matches and "123456" does not.
  static const Regex digitRun(R"(\d[\d .\/-]{5,}\d)");
  return digitRun.test(text);
}

// The name of a file without its last extension.
QString withoutExtension(const QString& name) {
  // The test is dot > 0, so a name that only starts with a dot is kept whole: ".notes" stays,
  // while "report.v2.pdf" becomes "report.v2".
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.left(dot) : name;
}

// The number of distinct Placeholders of a text that are keys of the map.
int placeholdersInMap(std::u16string_view text, const mask::SessionMap& map) {
  // The views point into text and are used only within this call. A placeholder that appears three
  // times counts once, and one without an entry in the map is not counted.
  std::set<std::u16string_view> distinct;
  mask::placeholderPattern().forEach(text, [&](const Regex::Match& m) {
    const std::u16string_view token = m.group(text, 0);
    if (map.entries.contains(token)) distinct.insert(token);
    return true;
  });
  return static_cast<int>(distinct.size());
}

// True when the map holds only records of the document `sourceId`.
bool belongsTo(const mask::SessionMap& map, const std::string& sourceId) {
  // A map for which documentsOf gives nothing passes as well, because no record contradicts the
  // id.
  for (const mask::MapDocument& document : mask::documentsOf(map)) {
    if (document.source != sourceId) return false;
  }
  return true;
}

const std::string kEmptyText;

// errorMessage of a caught failure; empty without one.
QString messageOf(const std::exception_ptr& failure, Language language) {
  // The text is made at each call from the stored exception, so a message on screen follows a
  // later change of language.
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& caught) {
    return QString::fromStdString(errorMessage(caught, language));
  }
}

}  // namespace

// The controller uses the session it is given, or owns one when none is given. Members are
// initialised in the order of their declaration and session_ reads ownSession_, so ownSession_ has
// to stay declared before it.
DocumentController::DocumentController(DocumentEngine engine, Language language, QObject* parent,
                                       SessionState* session)
    : QObject(parent),
      engine_(std::move(engine)),
      language_(language),
      mailbox_(std::make_shared<Mailbox>(this)),
      ownSession_(session ? nullptr : std::make_unique<SessionState>()),
      session_(session ? session : ownSession_.get()),
      review_(std::make_shared<const ReviewState>()) {}

DocumentController::~DocumentController() {
  // The mailbox is closed before the members go away, since posted callbacks use this. Workers may
  // outlive the controller: they hold the mailbox, the engine and their inputs as copies or shared
  // pointers, and the stop requests ask them to end early.
  mailbox_->close();
  loadStop_.request_stop();
  buildStop_.request_stop();
  conversionStop_.request_stop();
}

void DocumentController::loadFile(const QString& path) {
  const QFileInfo info(path);
  DocumentSource source;
  source.path = path;
  source.fileName = info.fileName();
  source.size = info.size();
  // Each call takes a fresh id, so opening the same path twice counts as a new document and clears
  // the session. Only load(*file_) keeps the id.
  source.id = nextSourceId_++;
  load(source);
}

void DocumentController::loadText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  DocumentSource source;
  source.fileName = language_ == Language::it ? QStringLiteral("testo-incollato.txt") : QStringLiteral("pasted-text.txt");
  // The text is kept in the source as UTF-8, so a reload can analyse it again without the widget
  // it came from. From here on it takes the same path as a file, under a .txt name.
  source.pasted = std::make_shared<const std::string>(utf8.constData(), static_cast<size_t>(utf8.size()));
  source.size = utf8.size();
  source.id = nextSourceId_++;
  load(source);
}

// Starts the analysis of a new document or repeats that of the current one. source may be *file_
// itself, on a reload, so file_ must not be reset in this method before the worker has its copy.
void DocumentController::load(const DocumentSource& source) {
  const bool newDocument = !file_ || file_->id != source.id;
  // A new document starts with both options on and without committed history or session. A reload
  // keeps all of these, which is how setReduce(false) survives the load that it triggers.
  if (newDocument) {
    reduce_ = true;
    protect_ = true;
    committed_.reset();
    session_->clear();
    emit sessionCleared();
  }

  // The same document analysed again (a setting changed): its pages as read
  // are reused, so the file is not read or recognised a second time.
  std::shared_ptr<const ReadDocument> read = !newDocument && document_ ? document_->read : nullptr;
  // From here on, callbacks of earlier loads, builds and reviews find another generation and
  // return without touching the state.
  ++generation_;
  file_ = source;
  // This drops document_, so the pages to reuse have to be taken out of it beforehand. It also
  // stops a running build and conversion.
  clearDocumentState();
  busy_ = true;
  loadStop_.request_stop();
  // A stop request cannot be taken back, so the new load needs a new source; a token from the old
  // one would stop it at once.
  loadStop_ = std::stop_source();

  AnalysisRequest request;
  request.fileName = toU16(source.fileName);
  request.reduce = reduce_;
  // Question mode has no analysis mode of its own: "domanda" is sent as "snella" with the question
  // added, and only "fedele" is passed on by name.
  request.mode = mode_ == QLatin1String("fedele") ? "fedele" : "snella";
  if (mode_ == QLatin1String("domanda")) request.question = toU16(question_);
  request.checkPageCount = checkPageLimit;
  request.stop = loadStop_.get_token();
  request.read = std::move(read);
  request.dictionaryText = toU16(dictionaryText_);

  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  // Shared by the recognition callback and the worker's handlers, which use it to tell a failure
  // after recognition began from one before it.
  auto ocrStarted = std::make_shared<std::atomic<bool>>(false);
  request.onOcrStart = [mailbox, generation, ocrStarted, this](int toRecognise, int total) {
    // The limits are checked before the flag is set and anything is posted, so ocr_ becomes active
    // only when both checks return normally.
    checkPageLimit(total);
    checkPageLimit(toRecognise);
    ocrStarted->store(true);
    mailbox->post([this, generation, toRecognise, total] {
      if (generation != generation_) return;
      ocr_ = OcrState{true, toRecognise, total, 0};
      emit stateChanged();
    });
  };
  request.onOcrProgress = [mailbox, generation, this](int done, int toRecognise) {
    mailbox->post([this, generation, done, toRecognise] {
      // Progress counts only while recognition is shown as active, so a report arriving after ocr_
      // was cleared cannot bring it back.
      if (generation != generation_ || !ocr_.active) return;
      ocr_.done = done;
      ocr_.toRecognise = toRecognise;
      emit stateChanged();
    });
  };

  startWorker([engine, request = std::move(request), source, mailbox, generation,
                                        ocrStarted, this]() mutable {
    auto outcome = std::make_shared<LoadOutcome>();
    try {
      // Bytes are fetched only when there are no pages from an earlier analysis. A reload of a
      // document already read therefore works even if its file has since moved.
      if (!request.read) request.bytes = source.pasted ? *source.pasted : readInputFile(source.path);
      if (!request.read && engine.isBlankInput(request.bytes)) {
        outcome->notice = Notice::NoText;
        outcome->unreadable = true;
      } else {
        outcome->document = engine.analyse(request);
      }
    } catch (const JobStopped&) {
      return;  // superseded: whoever stopped the load has moved on
    } catch (const Failure& failure) {
      if (failure.kind() == FailureKind::TooManyPages) {
        outcome->notice = Notice::TooManyPages;
        // The detail of this failure is the page count as decimal text.
        outcome->pages = std::stoi(failure.detail());
      } else if (failure.kind() == FailureKind::FileNotFound) {
        outcome->notice = Notice::UnreadableFile;
        outcome->unreadable = true;
      } else if (failure.kind() == FailureKind::OcrCancelled) {
        outcome->notice = Notice::OcrCancelled;
      } else if (ocrStarted->load()) {
        // Tested after the specific kinds: once recognition has started, any other Failure is
        // reported as failed recognition rather than as an unreadable file.
        outcome->notice = Notice::OcrFailed;
      } else {
        outcome->notice = Notice::Failure;
        outcome->failure = std::current_exception();
        outcome->unreadable = isUnreadableFailure(failure);
        outcome->password = failure.kind() == FailureKind::PdfPasswordProtected;
      }
    } catch (const std::exception& failure) {
      outcome->notice = ocrStarted->load() ? Notice::OcrFailed : Notice::Failure;
      outcome->failure = std::current_exception();
    }
    // Later code can rely on a page count of at least 1, even when the engine reports 0.
    if (outcome->document) outcome->document->pageCount = std::max(1, outcome->document->pageCount);
    mailbox->post([this, generation, outcome] { finishLoad(generation, outcome); });
  });
  emit stateChanged();
}

void DocumentController::finishLoad(quint64 generation, const std::shared_ptr<LoadOutcome>& outcome) {
  // A load replaced or cancelled in the meantime ends here. busy_ is left alone, because it now
  // belongs to whatever raised the generation.
  if (generation != generation_) return;
  busy_ = false;
  ocr_ = OcrState{};
  if (outcome->document) {
    AnalysedDocument& document = *outcome->document;
    // Control characters, spaces, no-break spaces and byte order marks count as blank, and an
    // empty text does too, since all_of over nothing is true.
    const bool blank = std::all_of(document.markdown.begin(), document.markdown.end(),
                                   [](char16_t c) { return c <= u' ' || c == u'\u00A0' || c == u'\uFEFF'; });
    if (blank) {
      outcome->notice = document.ocrPages > 0 ? Notice::NoTextAfterOcr : Notice::NoText;
      outcome->unreadable = true;
    } else if (document.pageCount > kMaxPages) {
      outcome->notice = Notice::TooManyPages;
      outcome->pages = document.pageCount;
    } else {
      document_ = std::make_shared<const AnalysedDocument>(std::move(document));
      // The review starts from the analysed text and Spans. It has to be in place before
      // proposeSubjects, which searches the review's text.
      review_ = std::make_shared<const ReviewState>(document_->markdown, document_->spans);
      proposeSubjects();
      // With reduction off the used mode is empty, except for question mode with a question, which
      // stands either way: "snella" with reduce_ false gives an empty string, "domanda" with a
      // question gives "domanda".
      usedMode_ = mode_ == QLatin1String("domanda") && !question_.trimmed().isEmpty() ? mode_
                  : reduce_                                                        ? mode_
                                                                                   : QString();
      autoRun_ = true;
    }
  }
  // load cleared document_, so it is set here only if the branch above accepted the new one.
  // Otherwise the outcome's reasons become the visible notice.
  if (!document_) {
    notice_ = outcome->notice;
    failure_ = outcome->failure;
    noticePages_ = outcome->pages;
    unreadable_ = outcome->unreadable;
    passwordFailure_ = outcome->password;
  }
  emit stateChanged();
  maybeAutoRun();
}

// Starts the build that finishLoad or invalidate asked for, once: the flag is cleared before
// build, so a second call does nothing until it is set again.
void DocumentController::maybeAutoRun() {
  if (!autoRun_ || !document_ || busy_) return;
  // In question mode a build waits for an analysis made in that mode. setQuestion clears
  // usedMode_, so a new split limit does not build with the old analysis while a question is being
  // typed.
  if (mode_ == QLatin1String("domanda") && usedMode_ != QLatin1String("domanda")) return;
  autoRun_ = false;
  build();
}

void DocumentController::build() {
  if (!document_ || busy_ || !file_) return;
  busy_ = true;
  notice_ = Notice::None;
  // Raised although the document stays the same, so that a result from before this build cannot
  // arrive after it.
  ++generation_;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  const std::shared_ptr<const AnalysedDocument> document = document_;
  const std::shared_ptr<const ReviewState> review = review_;

  BuildRequest request;
  request.protect = protect_;
  request.maxTokens = splitLimit_;
  // The text is passed only when a review changed it; left empty, the request relies on the
  // analysed document, which the engine receives beside it.
  request.markdown = review->markdown() == document->markdown ? std::u16string() : review->markdown();
  request.subjects = review->subjects();
  request.language = language_;
  // Replaces the stop source, so the token is taken after it. One taken before would already be
  // stopped.
  stopBuild();
  request.stop = buildStop_.get_token();
  // The Session map of this same document keeps each value's Placeholder.
  if (!file_->sourceId.empty() && session_->map() && belongsTo(*session_->map(), file_->sourceId)) {
    // On the first build this stays unset, because sourceId is still empty when tested and is
    // assigned only afterwards. Later builds, also after a reload, find the id in file_ and can
    // reuse the map.
    request.previousMap = session_->map();
  }
  // The map names the document it describes: this file's source id (given
  // when its first result is built) and the output file's name.
  if (file_->sourceId.empty()) file_->sourceId = mask::newSourceId();
  const std::string sourceId = file_->sourceId;
  const bool protect = protect_;
  const QString format = format_;

  startWorker([=, this, request = std::move(request)]() mutable {
    // The Spans are gathered on the worker, and only for a protected build; without protection the
    // request carries none.
    if (protect) request.spans = review->acceptedSpans();
    std::shared_ptr<BuiltResult> built;
    SessionMapPtr sessionMap;
    QString documentName;
    int placeholders = 0;
    std::exception_ptr error;
    try {
      built = std::make_shared<BuiltResult>(engine.build(*document, request));
      documentName = withoutExtension(toQString(built->name)) + QStringLiteral(".tarvela.") + format;
      // The map is stamped before it is copied, so the session's map carries the document's id and
      // name as well. For a result named "report.pdf" and the format "md" the name is
      // "report.tarvela.md".
      stampDocument(built->map, sourceId, toU16(documentName));
      if (protect) {
        placeholders = placeholdersInMap(built->output, built->map);
        sessionMap = std::make_shared<const mask::SessionMap>(built->map);
      }
    } catch (const JobStopped&) {
      return;  // superseded by a newer build or load
    } catch (const std::exception&) {
      built.reset();
      error = std::current_exception();
    }
    mailbox->post([=, this] {
      // Covers a build replaced after the worker had finished but before this callback ran, where
      // the stop request came too late.
      if (generation != generation_) return;
      busy_ = false;
      if (built) {
        result_ = built;
        // An edit belongs to the result it was made on, so a new result starts without one.
        edited_.reset();
        placeholdersChanged_ = false;
        ++resultSerial_;
        if (sessionMap) {
          session_->registerProtectedOutput(sessionMap, documentName, placeholders);
          emit sessionMapChanged();
        }
        emit resultTextChanged();
        // Called once result_ is set, since the conversion takes its snapshot from it. The outputs
        // stay disabled until that conversion reports back.
        startConversion();
      } else {
        notice_ = Notice::Failure;
        failure_ = error;
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

void DocumentController::stopBuild() {
  // The old token stays stopped for the worker that holds it, while the fresh source serves the
  // next build.
  buildStop_.request_stop();
  buildStop_ = std::stop_source();
}

// Discards the result and whatever depends on it, but keeps the document, the review and the
// notice. It neither builds nor emits stateChanged; the caller follows with load, maybeAutoRun or
// the signal.
void DocumentController::invalidate() {
  autoRun_ = true;
  ++generation_;
  stopBuild();
  result_.reset();
  edited_.reset();
  placeholdersChanged_ = false;
  // Cleared here because the callback of the work just made stale returns at its generation check
  // and would leave the controller busy for good.
  busy_ = false;
  cancelConversion();
}

// REQUIRES: result_ is set. The accepted edit takes precedence over the text as built, and
// currentMap chooses the same way, so text and map belong together.
const std::u16string& DocumentController::output() const { return edited_ ? edited_->text : result_->output; }

const mask::SessionMap& DocumentController::currentMap() const { return edited_ ? edited_->map : result_->map; }

QString DocumentController::baseName() const { return result_ ? withoutExtension(toQString(result_->name)) : QString(); }

// Renders the current output into files, with their maps, receipt and token counts. It is counted
// apart from generation_, so a new format or an accepted edit redoes the files without a new
// build.
void DocumentController::startConversion() {
  cancelConversion();
  if (!result_) return;
  // Set after cancelConversion, which clears it and has also replaced the stop source read below.
  converting_ = true;
  const quint64 generation = ++conversionGeneration_;
  const std::stop_token stop = conversionStop_.get_token();
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  const std::shared_ptr<const BuiltResult> result = result_;
  const std::shared_ptr<const Edited> edited = edited_;
  const std::u16string baseName = toU16(this->baseName());
  const std::string format = format_.toStdString();
  const qint64 maxTokens = splitLimit_;
  const std::shared_ptr<const AnalysedDocument> document = document_;
  const bool protect = protect_;
  // Nothing is committed while converting (the outputs are disabled), so the
  // history as it stands now is the one the files' map carries.
  const std::optional<mask::History> committed = committed_;

  startWorker([=, this] {
    const std::u16string& output = edited ? edited->text : result->output;
    const mask::SessionMap& map = edited ? edited->map : result->map;
    auto set = std::make_shared<OutputSet>();
    std::exception_ptr error;
    bool blocked = false;
    SessionMapPtr sessionMap;
    try {
      // Without a limit the whole output is the only part, so the loop below serves both cases.
      std::vector<std::u16string> parts{output};
      if (maxTokens > 0) {
        // The last percentage posted, shared by the calls of the callback. It starts at -1 so that
        // 0 is reported; 0.502 and 0.507 both give 50, and the second posts nothing.
        auto reported = std::make_shared<int>(-1);
        parts = engine.split(
            output, maxTokens,
            [=, this](double fraction) {
              const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
              if (percent <= *reported) return;
              *reported = percent;
              mailbox->post([=, this] {
                if (generation != conversionGeneration_) return;
                // The larger value is kept, so the shown percentage does not go back when reports
                // arrive out of order.
                splitPercent_ = std::max(splitPercent_, percent);
                emit stateChanged();
              });
            },
            stop);
      }
      std::u16string joined;
      std::vector<std::string> fileBytes;
      size_t offset = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        // A replaced conversion ends between two files without posting; its successor has already
        // reset the state.
        if (stop.stop_requested()) return;
        const std::u16string& part = parts[i];
        const RenderedFile rendered = engine.render(part, format, baseName);
        OutputFile file;
        file.bytes = QByteArray(rendered.bytes.data(), static_cast<qsizetype>(rendered.bytes.size()));
        file.mime = QString::fromStdString(rendered.mime);
        file.text = toQString(rendered.text);
        if (protect) {
          // The part's body (without its header line) cut out of the whole
          // map at its offset, then re-pointed at the part and the file.
          std::u16string_view body = part;
          // The header is looked for only in a real split, so a single output that happens to
          // begin with such a line keeps it. A header without a line break leaves an empty body.
          if (parts.size() > 1 && body.rfind(u"<!-- parte ", 0) == 0) {
            const size_t lineEnd = body.find(u'\n');
            body.remove_prefix(lineEnd == std::u16string_view::npos ? body.size() : lineEnd + 1);
          }
          const mask::SessionMap sliced = mask::slicePart(output, body, offset, map);
          // slicePart is given the total length of the bodies before this one, so the parts have
          // to be taken in order: after bodies of 400 and 300 units the third is cut with offset
          // 700.
          offset += body.size();
          const mask::SessionMap partMap = mask::rebase(body, part, sliced);
          // Two steps move the map: from the body to the part with its header, then from the part
          // to the text as rendered. The file's map thus describes what the file contains.
          file.map = std::make_shared<const mask::SessionMap>(mask::rebase(part, rendered.text, partMap));
        }
        if (i > 0) joined += u"\n\n";
        joined += rendered.text;
        fileBytes.push_back(rendered.bytes);
        set->files.push_back(std::move(file));
      }
      set->joinedText = toQString(joined);
      set->receipt = addReceiptArtifacts(result->receipt, fileBytes, format);
      if (protect) {
        // The joined text gets its own map from the whole one, rather than a union of the parts'
        // maps.
        set->map = mask::rebase(output, joined, map);
        // The history committed so far stays with the map.
        if (committed) set->map.originals = committed;
        sessionMap = std::make_shared<const mask::SessionMap>(set->map);
      }
      // One count of the joined text gives the figures and the saving; a
      // single file's count is the joined one, only the parts of a split are
      // counted on their own.
      set->tokens = engine.tokenFigures(*document, joined);
      set->savedPct = savedPercentage(set->tokens.claudeBefore, set->tokens.claudeAfter);
      // A single file's text is the joined text, so its count is taken over instead of being
      // computed twice.
      if (set->files.size() == 1) {
        set->files.front().claudeTokens = set->tokens.claudeAfter;
      } else {
        for (OutputFile& file : set->files) {
          if (stop.stop_requested()) return;
          file.claudeTokens = engine.claudeTokens(file.text.toStdU16String());
        }
      }
      set->reviewNeeded = document->reviewNeeded || hasLongDigitRun(joined);
    } catch (const Failure& failure) {
      // These two kinds mean that the map no longer fits the text. They set the blocked flag
      // instead of an error text, and outputsEnabled refuses on either.
      blocked = failure.kind() == FailureKind::PlaceholdersChanged ||
                failure.kind() == FailureKind::OriginalMetadataMissing;
      if (!blocked) error = std::current_exception();
    } catch (const std::exception&) {
      error = std::current_exception();
    }
    if (stop.stop_requested()) return;
    mailbox->post([=, this]() mutable {
      // The worker's last stop check cannot see a conversion replaced between that check and this
      // call; the generation can.
      if (generation != conversionGeneration_) return;
      converting_ = false;
      splitPercent_ = -1;
      conversionFailure_ = error;
      exportBlocked_ = blocked;
      if (!error && !blocked) {
        // Named now: the language may have changed while the parts were made.
        nameParts(*set, baseName, format);
        outputSet_ = std::move(set);
        if (sessionMap) {
          // The session until now held the map of the text as built. It is exchanged for the one
          // that describes the joined output.
          session_->replaceMap(sessionMap);
          emit sessionMapChanged();
        }
      }
      emit stateChanged();
    });
  });
}

// Stops the conversion and returns its state to the start, including the files already made.
// startConversion calls it first, so each conversion begins with outputSet_ empty and the outputs
// disabled.
void DocumentController::cancelConversion() {
  conversionStop_.request_stop();
  conversionStop_ = std::stop_source();
  ++conversionGeneration_;
  converting_ = false;
  // A waiting edit is dropped together with the output it was typed into; otherwise the outputs
  // could stay disabled with nothing left to enable them.
  editPending_ = false;
  splitPercent_ = -1;
  conversionFailure_ = nullptr;
  exportBlocked_ = false;
  outputSet_.reset();
}

// The reference lasts only as long as the current outputSet_. A commit, a language change or a new
// conversion replaces the set, so callers should not keep it. The static empty vector gives a
// valid reference when there is no set.
const std::vector<OutputFile>& DocumentController::files() const {
  static const std::vector<OutputFile> none;
  return outputSet_ ? outputSet_->files : none;
}

const QString& DocumentController::joinedText() const {
  static const QString none;
  return outputSet_ ? outputSet_->joinedText : none;
}

// The one gate for the commit methods and saveMap. It holds only when the files match the text on
// screen: no edit waiting or refused, no conversion running, failed or blocked, and at least one
// file.
bool DocumentController::outputsEnabled() const {
  return result_ && !converting_ && !editPending_ && !placeholdersChanged_ && !conversionFailure_ && !exportBlocked_ &&
         outputSet_ && !outputSet_->files.empty();
}

double DocumentController::savedPct() const {
  // The figure measured on the joined files replaces the one from the build as soon as they exist;
  // without a result it is 0.
  if (outputSet_) return outputSet_->savedPct;
  return result_ ? result_->savedPct : 0;
}

std::optional<TokenFigures> DocumentController::tokenFigures() const {
  if (!outputSet_) return std::nullopt;
  return outputSet_->tokens;
}

bool DocumentController::reviewNeeded() const {
  // The converted set's answer includes the analysis and also a search for long digit runs in the
  // joined text, so the value can turn true when the conversion ends.
  if (outputSet_) return outputSet_->reviewNeeded;
  return document_ && document_->reviewNeeded;
}

// Drops what was derived from the document. file_, the options, the committed history, the session
// and generation_ are left to load and reset, which treat them differently.
void DocumentController::clearDocumentState() {
  notice_ = Notice::None;
  failure_ = nullptr;
  noticeValue_.clear();
  noticePages_ = 0;
  unreadable_ = false;
  passwordFailure_ = false;
  ocr_ = OcrState{};
  document_.reset();
  review_ = std::make_shared<const ReviewState>();
  result_.reset();
  edited_.reset();
  placeholdersChanged_ = false;
  usedMode_.clear();
  autoRun_ = false;
  stopBuild();
  cancelConversion();
  // With document_ gone this empties the proposals, either at once or when the search still
  // running reports back.
  proposeSubjects();
}

// Returns to the state without a document. Mode, question, format, split limit and the dictionary
// and subjects texts are kept for the next one.
void DocumentController::reset() {
  file_.reset();
  reduce_ = true;
  protect_ = true;
  committed_.reset();
  ++generation_;
  loadStop_.request_stop();
  loadStop_ = std::stop_source();
  busy_ = false;
  clearDocumentState();
  session_->clear();
  emit sessionCleared();
  emit stateChanged();
}

void DocumentController::cancelOcr() {
  if (!busy_ || !ocr_.active) return;
  loadStop_.request_stop();
  // The worker may run on until it notices the stop. Raising the generation discards its late
  // outcome, so busy_ and the notice are set here rather than in finishLoad. file_ stays, and
  // reload can start over.
  ++generation_;
  busy_ = false;
  ocr_ = OcrState{};
  notice_ = Notice::OcrCancelled;
  emit stateChanged();
}

void DocumentController::setProtect(bool on) {
  if (on == protect_) return;
  protect_ = on;
  invalidate();
  if (file_) {
    // The document is analysed anew, not just rebuilt, so manual review changes are lost.
    // invalidate leaves document_ in place, which lets load reuse the pages already read.
    load(*file_);
  } else {
    emit stateChanged();
  }
}

// Unlike setProtect, this does not compare with the current value: setting the same one again
// starts another analysis.
void DocumentController::setReduce(bool on) {
  reduce_ = on;
  if (file_) load(*file_);
}

void DocumentController::setMode(const QString& mode) {
  if (mode == mode_) return;
  mode_ = mode;
  invalidate();
  usedMode_.clear();
  // Question mode without a question has nothing to analyse yet. The old result is dropped and the
  // controller waits for applyQuestion.
  if (file_ && !(mode == QLatin1String("domanda") && question_.trimmed().isEmpty())) {
    load(*file_);
  } else {
    emit stateChanged();
  }
}

void DocumentController::setQuestion(const QString& question) {
  question_ = question;
  if (!file_) return;
  // The result answered the previous wording, so it is dropped at once. The analysis waits for
  // applyQuestion, which avoids one per keystroke.
  invalidate();
  usedMode_.clear();
  emit stateChanged();
}

void DocumentController::applyQuestion() {
  if (question_.trimmed().isEmpty() || !file_) return;
  mode_ = QStringLiteral("domanda");
  // No invalidate is needed first, because load clears the result and raises the generation
  // itself.
  load(*file_);
}

void DocumentController::setSplitLimit(qint64 maxTokens) {
  if (maxTokens == splitLimit_) return;
  splitLimit_ = maxTokens;
  if (!document_) return;
  // The limit is part of the build request, so the text is built again, while the analysis and the
  // review stay. Before a document is loaded the value is only stored.
  invalidate();
  emit stateChanged();
  maybeAutoRun();
}

void DocumentController::setFormat(const QString& format) {
  if (format == format_) return;
  format_ = format;
  // The built text does not depend on the format, so only the files are made again and an accepted
  // edit is kept.
  if (result_) startConversion();
  emit stateChanged();
}

void DocumentController::beginEdit() {
  if (editPending_ || !result_) return;
  // Disables the outputs from the first change on, so nothing can be committed or saved that
  // differs from the text in the editor. editOutput ends the wait.
  editPending_ = true;
  emit stateChanged();
}

// Checks an edited text on a worker and accepts it only if it has the same placeholders as the
// current output and the map can be moved onto it. A refused edit leaves edited_ as it was.
void DocumentController::editOutput(const QString& text) {
  if (!result_) return;
  const quint64 serial = ++editSerial_;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const BuiltResult> result = result_;
  // The map is moved on from the last accepted edit rather than from the build, because that is
  // the text the current map describes.
  const std::shared_ptr<const Edited> previous = edited_;
  auto edited = std::make_shared<Edited>();
  edited->text = toU16(text);
  startWorker([=, this] {
    const std::u16string& output = previous ? previous->text : result->output;
    const mask::SessionMap& map = previous ? previous->map : result->map;
    bool same = mask::samePlaceholders(output, edited->text);
    if (same) {
      try {
        edited->map = mask::rebase(output, edited->text, map);
      } catch (const std::exception&) {
        // A map that cannot be moved is treated like changed placeholders, since the text would
        // have no matching map.
        same = false;
      }
    }
    mailbox->post([=, this] {
      // Three ways to be outdated: a later edit, a reload or rebuild, and another result. With
      // quick typing, only the last edit passes.
      if (serial != editSerial_ || generation != generation_ || result != result_) return;
      if (same) {
        // An edit that returns to the current text keeps the files already made. After a refused
        // edit this is how undoing it enables the outputs again.
        if (edited->text != output) {
          edited_ = edited;
          startConversion();
        }
        editPending_ = false;
        placeholdersChanged_ = false;
      } else {
        editPending_ = false;
        placeholdersChanged_ = true;
      }
      emit stateChanged();
    });
  });
}

// Runs one review operation on a worker and, if it changed something, replaces review_ and builds
// again. The operation receives snapshots and returns a new state, so nothing is altered when the
// generation has moved on.
void DocumentController::runReview(
    std::function<ReviewState::Result(const ReviewState&, const ReviewTarget&)> operation,
    const QString& editorText, const QString& value) {
  if (!document_ || busy_ || !result_) return;
  // Blocks a second operation, a build and a reload meanwhile. The callback clears it, or else
  // whatever raised the generation already has.
  busy_ = true;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const ReviewState> review = review_;
  const std::shared_ptr<const BuiltResult> result = result_;
  const std::u16string edited = toU16(editorText);
  startWorker([=, this] {
    // The target is the result as built: an accepted edit is restored like
    // any other edited text, so the edit survives the rebuild.
    auto outcome = std::make_shared<ReviewState::Result>();
    try {
      *outcome = operation(*review, ReviewTarget{edited, result->output, &result->map});
    } catch (const std::exception&) {
      // A failed operation leaves the review as it was and shows no notice.
      outcome->outcome = ReviewState::Outcome::Unchanged;
    }
    mailbox->post([=, this] {
      if (generation != generation_) return;
      busy_ = false;
      switch (outcome->outcome) {
        case ReviewState::Outcome::Changed:
          // An operation on an edited result may have changed the text the
          // proposals were made for.
          if (outcome->state.markdown() != review_->markdown()) {
            review_ = std::make_shared<const ReviewState>(std::move(outcome->state));
            proposeSubjects();
          } else {
            // Same text, so the offsets of the current proposals still fit and they need no new
            // search.
            review_ = std::make_shared<const ReviewState>(std::move(outcome->state));
          }
          notice_ = Notice::None;
          // Raises the generation and asks for a build. busy_ is already false, so maybeAutoRun
          // can start it right away.
          invalidate();
          emit stateChanged();
          maybeAutoRun();
          return;
        case ReviewState::Outcome::NotFound:
          notice_ = Notice::NotFound;
          noticeValue_ = value.trimmed();
          break;
        case ReviewState::Outcome::Unchanged:
        case ReviewState::Outcome::Ignored:
          break;
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

void DocumentController::toggleValue(const QString& value, const QString& editorText) {
  // Converted here, so the worker's function owns its text and does not refer to the caller's
  // QString.
  const std::u16string v = toU16(value);
  runReview([v](const ReviewState& review, const ReviewTarget& target) { return review.toggle(v, target); },
            editorText, value);
}

void DocumentController::addValue(const QString& value, const QString& category, const QString& editorText) {
  const std::u16string v = toU16(value);
  const std::string c = category.toStdString();
  runReview([v, c](const ReviewState& review, const ReviewTarget& target) { return review.add(v, c, target); },
            editorText, value);
}

void DocumentController::confirmVariant(const QString& term, const QString& type, const QString& value,
                                        const detect::SpanList& occurrences) {
  // The occurrences point into the text the proposals were made for.
  if (!proposalsReview_ || proposalsReview_->markdown() != review_->markdown()) return;
  const std::u16string t = toU16(term);
  const std::string c = type.toStdString();
  const std::u16string v = toU16(value);
  // The occurrences already fix the places in the review's text, so the target is ignored and the
  // editor text is passed empty.
  runReview([=](const ReviewState& review, const ReviewTarget&) { return review.confirmVariant(t, c, v, occurrences); },
            QString(), value);
}

// Adds the released maps' records to the history before the output leaves. A failure returns
// before any member is assigned, so the files and the session stay as they were.
Commit DocumentController::commit(const std::vector<const mask::SessionMap*>& released) {
  if (!outputsEnabled()) return Commit::NotReady;
  if (!protect_) return Commit::Done;  // nothing to restore: the Session map stays as it is
  mask::SessionMap committed;
  try {
    // released may point into *outputSet_, as it does from commitWhole. It has to be used before
    // outputSet_ is replaced below and not afterwards.
    committed = mask::commitReleased(outputSet_->map, released);
  } catch (const Failure& failure) {
    return failure.kind() == FailureKind::OriginalHistoryFull ? Commit::HistoryFull : Commit::Blocked;
  } catch (const std::exception&) {
    return Commit::Blocked;
  }
  committed_ = committed.originals;
  // The set is copied and exchanged, never changed in place, because a saveMap worker may still be
  // reading the old one.
  auto set = std::make_shared<OutputSet>(*outputSet_);
  set->map.originals = committed_;
  outputSet_ = std::move(set);
  session_->replaceMap(std::make_shared<const mask::SessionMap>(std::move(committed)));
  emit sessionMapChanged();
  return Commit::Done;
}

Commit DocumentController::commitWhole() {
  // Tested here as well as in commit, because outputSet_ is dereferenced to build the argument.
  if (!outputsEnabled()) return Commit::NotReady;
  return commit({&outputSet_->map});
}

Commit DocumentController::commitParts() {
  if (!outputsEnabled()) return Commit::NotReady;
  std::vector<const mask::SessionMap*> maps;
  for (const OutputFile& file : outputSet_->files) {
    // Files made without protection have no map; the list is then empty and commit returns Done.
    if (file.map) maps.push_back(file.map.get());
  }
  return commit(maps);
}

Commit DocumentController::commitPart(size_t index) {
  // index counts from 0: with two files, index 2 gives NotReady.
  if (!outputsEnabled() || index >= outputSet_->files.size()) return Commit::NotReady;
  const OutputFile& file = outputSet_->files[index];
  if (!file.map) return commit({});
  return commit({file.map.get()});
}

void DocumentController::saveMap(const QString& passphrase, const QString& path) {
  // One save at a time; a further call is dropped without a signal until the running one has
  // reported.
  if (!outputsEnabled() || !protect_ || savingMap_) return;
  savingMap_ = true;
  const MailboxPtr mailbox = mailbox_;
  // The Session map as it stands: the output's map with the history as last
  // committed, its current version included without being committed.
  const std::shared_ptr<const OutputSet> set = outputSet_;
  const Language language = language_;
  auto secret = std::make_shared<std::u16string>(toU16(passphrase));
  startWorker([=, this] {
    const MapSaveResult saved = saveEncryptedMap(set->map, *secret, path, language);
    mailbox->post([=, this] {
      savingMap_ = false;
      // The session counts as saved only if it still has the entries that were written. A rebuild
      // during the save may have replaced them, and the file would then lack the new ones.
      if (saved.outcome == MapSave::Saved && session_->map() && session_->map()->entries == set->map.entries) {
        session_->mapSaved();
      }
      // Sent without a generation check, since the caller waits for the outcome of this save
      // whatever happened to the document meanwhile.
      emit mapSaveFinished(saved.outcome, saved.failureText);
      emit stateChanged();
    });
  });
  emit stateChanged();
}

// REQUIRES: outputSet_ is set; both callers return empty bytes otherwise.
Receipt DocumentController::receipt() const {
  // The notice is the one text of the Receipt in the interface language:
  // written in the language in use when the Receipt is saved.
  ReceiptInput notice;
  notice.language = language_;
  Receipt receipt = outputSet_->receipt;
  // A receipt made from the language alone supplies the notice; every other field comes from the
  // conversion.
  receipt.notice = makeReceipt(notice).notice;
  return receipt;
}

QByteArray DocumentController::receiptMarkdown() const {
  if (!outputSet_) return {};
  return QString::fromStdU16String(tarvela::receiptToMarkdown(receipt(), language_)).toUtf8();
}

QByteArray DocumentController::receiptJson() const {
  if (!outputSet_) return {};
  return QByteArray::fromStdString(tarvela::receiptToJson(receipt()));
}

void DocumentController::setLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  // Only the names of a split are made again. A conversion still running takes the new language by
  // itself, as it names its files in its final callback.
  if (outputSet_ && outputSet_->files.size() > 1) {
    auto renamed = std::make_shared<OutputSet>(*outputSet_);
    nameParts(*renamed, toU16(baseName()), format_.toStdString());
    outputSet_ = std::move(renamed);
  }
  emit stateChanged();
}

void DocumentController::nameParts(OutputSet& set, const std::u16string& baseName, const std::string& format) const {
  const int count = static_cast<int>(set.files.size());
  for (int i = 0; i < count; ++i) {
    // Parts are numbered from 1 for the reader: three files get the numbers 1 to 3, each with the
    // total of 3.
    set.files[static_cast<size_t>(i)].name = toQString(engine_.fileName(baseName, format, i + 1, count, language_));
  }
}

QString DocumentController::failureText() const { return messageOf(failure_, language_); }

QString DocumentController::conversionError() const { return messageOf(conversionFailure_, language_); }

QString DocumentController::receiptFileName(const QString& extension) const {
  return toQString(tarvela::receiptFileName(toU16(baseName()), extension.toStdString(), language_));
}

QString DocumentController::mapFileName() const {
  return toQString(tarvela::mapFileName(toU16(baseName()), language_));
}

void DocumentController::setDictionaryText(const QString& text) {
  if (text == dictionaryText_) return;
  // Only stored: the analysis reads it at the next load, which applyEntries starts.
  dictionaryText_ = text;
  emit stateChanged();
}

void DocumentController::setSubjectsText(const QString& text) {
  if (text == subjectsText_) return;
  subjectsText_ = text;
  // Subjects are searched in the text already loaded, so new proposals need no new analysis,
  // unlike a change of the dictionary.
  proposeSubjects();
  emit stateChanged();
}

void DocumentController::applyEntries() { reload(); }

void DocumentController::reload() {
  // Ignored while a load, build or review is running, so a caller cannot count on a reload having
  // started.
  if (!file_ || busy_) return;
  load(*file_);
}

void DocumentController::useDictionary(const QString& subjectsText, const QString& dictionaryText) {
  subjectsText_ = subjectsText;
  dictionaryText_ = dictionaryText;
  invalidate();
  // Both texts are stored first, so a single load sees the pair. load renews the proposals itself;
  // without a document that has to be done here.
  if (file_) {
    load(*file_);
  } else {
    proposeSubjects();
    emit stateChanged();
  }
}

// Keeps at most one search running. Calls made during a search only raise the counter: if it goes
// from 4 to 7 meanwhile, the search for 4 ends, sees the difference and starts one more with the
// latest texts.
void DocumentController::proposeSubjects() {
  ++proposalsWanted_;
  if (!proposing_) startProposals();
}

void DocumentController::startProposals() {
  const quint64 wanted = proposalsWanted_;
  if (!document_ || subjectsText_.trimmed().isEmpty()) {
    // The serial changes only if there was something to clear, so repeated calls without proposals
    // do not look like a new list.
    if (!proposals_.empty() || proposalsReview_) ++proposalsSerial_;
    proposals_.clear();
    proposalsReview_.reset();
    return;
  }
  proposing_ = true;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const ReviewState> review = review_;
  const std::shared_ptr<const AnalysedDocument> document = document_;
  const std::u16string subjects = toU16(subjectsText_);
  startWorker([=, this] {
    auto proposals = std::make_shared<std::vector<detect::SubjectProposal>>();
    try {
      *proposals = detect::proposeSubjects(review->markdown(), subjects, document->spans);
    } catch (const std::exception&) {
      proposals->clear();  // out of memory: no proposals rather than a failure
    }
    mailbox->post([=, this] {
      // Cleared whatever the counter says; a return before this line would block all later
      // searches.
      proposing_ = false;
      if (wanted != proposalsWanted_) {
        startProposals();
      } else {
        proposals_ = std::move(*proposals);
        // The review that was searched is kept with the proposals, so confirmVariant can tell
        // whether their offsets still fit the current text.
        proposalsReview_ = review;
        ++proposalsSerial_;
      }
      emit stateChanged();
    });
  });
}

// Lists the values behind PERSONA and SOCIETA placeholders in the order they first appear in the
// current output. A name whose placeholder an accepted edit leaves out would not be listed, even
// if its entry is in the map.
QStringList DocumentController::confirmedNames() const {
  QStringList names;
  if (!protect_ || !result_) return names;
  const std::u16string& text = output();
  const mask::SessionMap& map = currentMap();
  std::set<std::u16string_view> seen;
  mask::placeholderPattern().forEach(text, [&](const Regex::Match& m) {
    const std::u16string_view token = m.group(text, 0);
    const mask::MapEntry* entry = map.entries.find(token);
    // Repeats are recognised by placeholder, not by value, so two placeholders with equal values
    // give two names.
    if (entry && (entry->type == "PERSONA" || entry->type == "SOCIETA") && seen.insert(token).second) {
      names << toQString(entry->value);
    }
    return true;
  });
  return names;
}

}  // namespace tarvela::desktop
