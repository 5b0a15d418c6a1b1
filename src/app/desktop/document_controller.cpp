#include "app/desktop/document_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

#include "app/error_message.h"
#include "core/failure.h"
#include "core/regex.h"

namespace tarvela::desktop {

// The outcome of one load, filled on the worker.
struct DocumentController::LoadOutcome {
  std::optional<AnalysedDocument> document;
  Notice notice = Notice::None;
  QString failureText;
  int pages = 0;
  bool unreadable = false;
  bool password = false;
};

// The outcome of one output conversion, filled on the worker.
struct DocumentController::ConversionOutcome {
  std::vector<OutputFile> files;
  QString joinedText;
  double savedPct = 0;
  bool reviewNeeded = false;
  QString error;
};

namespace {

// Raised by the page-count check: the document is over the page limit.
struct PageLimitExceeded : std::exception {
  explicit PageLimitExceeded(int count) : pages(count) {}
  const char* what() const noexcept override { return "page limit"; }
  int pages;
};

// Raised when a file cannot be opened or read from disk.
struct FileUnreadable : std::exception {
  const char* what() const noexcept override { return "file unreadable"; }
};

QString toQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string toU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

void checkPageLimit(int pages) {
  if (pages > kMaxPages) throw PageLimitExceeded(pages);
}

std::string readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw FileUnreadable();
  const qint64 size = file.size();
  if (size > kMaxInputBytes) throw Failure::inputTooLarge("bytes");
  std::string bytes(static_cast<size_t>(size), '\0');
  qint64 done = 0;
  while (done < size) {
    const qint64 got = file.read(bytes.data() + done, size - done);
    if (got <= 0) throw FileUnreadable();
    done += got;
  }
  return bytes;
}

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
      return failure.message().rfind("Formato non supportato:", 0) == 0;
  }
}

// True when a text holds a run of digits that may be personal data (an
// account, a phone or a case number).
bool hasLongDigitRun(std::u16string_view text) {
  static const Regex digitRun(R"(\d[\d .\/-]{5,}\d)");
  return digitRun.test(text);
}

// The name of a file without its last extension.
QString withoutExtension(const QString& name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.left(dot) : name;
}

}  // namespace

DocumentController::DocumentController(DocumentEngine engine, Language language, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), language_(language), mailbox_(std::make_shared<Mailbox>(this)) {}

DocumentController::~DocumentController() {
  mailbox_->close();
  loadStop_.request_stop();
  conversionStop_.request_stop();
}

void DocumentController::loadFile(const QString& path) {
  const QFileInfo info(path);
  DocumentSource source;
  source.path = path;
  source.fileName = info.fileName();
  source.size = info.size();
  source.id = nextSourceId_++;
  load(source);
}

void DocumentController::loadText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  DocumentSource source;
  source.fileName = language_ == Language::it ? QStringLiteral("testo-incollato.txt") : QStringLiteral("pasted-text.txt");
  source.pasted = std::make_shared<const std::string>(utf8.constData(), static_cast<size_t>(utf8.size()));
  source.size = utf8.size();
  source.id = nextSourceId_++;
  load(source);
}

void DocumentController::load(const DocumentSource& source) {
  const bool newDocument = !file_ || file_->id != source.id;
  if (newDocument) {
    reduce_ = true;
    emit sessionCleared();
  }

  ++generation_;
  file_ = source;
  clearDocumentState();
  busy_ = true;
  loadStop_.request_stop();
  loadStop_ = std::stop_source();

  AnalysisRequest request;
  request.fileName = toU16(source.fileName);
  request.reduce = reduce_;
  request.mode = mode_ == QLatin1String("fedele") ? "fedele" : "snella";
  if (mode_ == QLatin1String("domanda")) request.question = toU16(question_);
  request.checkPageCount = checkPageLimit;
  request.stop = loadStop_.get_token();

  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  auto ocrStarted = std::make_shared<std::atomic<bool>>(false);
  request.onOcrStart = [mailbox, generation, ocrStarted, this](int toRecognise, int total) {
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
      if (generation != generation_ || !ocr_.active) return;
      ocr_.done = done;
      ocr_.toRecognise = toRecognise;
      emit stateChanged();
    });
  };

  QThreadPool::globalInstance()->start([engine, request = std::move(request), source, mailbox, generation,
                                        ocrStarted, language = language_, this]() mutable {
    auto outcome = std::make_shared<LoadOutcome>();
    try {
      request.bytes = source.pasted ? *source.pasted : readWholeFile(source.path);
      if (engine.isBlankInput(request.bytes)) {
        outcome->notice = Notice::NoText;
        outcome->unreadable = true;
      } else {
        outcome->document = engine.analyse(request);
      }
    } catch (const PageLimitExceeded& limit) {
      outcome->notice = Notice::TooManyPages;
      outcome->pages = limit.pages;
    } catch (const FileUnreadable&) {
      outcome->notice = Notice::UnreadableFile;
      outcome->unreadable = true;
    } catch (const Failure& failure) {
      if (failure.kind() == FailureKind::OcrCancelled) {
        outcome->notice = Notice::OcrCancelled;
      } else if (ocrStarted->load()) {
        outcome->notice = Notice::OcrFailed;
      } else {
        outcome->notice = Notice::Failure;
        outcome->failureText = QString::fromStdString(errorMessage(failure, language));
        outcome->unreadable = isUnreadableFailure(failure);
        outcome->password = failure.kind() == FailureKind::PdfPasswordProtected;
      }
    } catch (const std::exception& failure) {
      outcome->notice = ocrStarted->load() ? Notice::OcrFailed : Notice::Failure;
      outcome->failureText = QString::fromStdString(errorMessage(failure, language));
    }
    if (outcome->document) outcome->document->pageCount = std::max(1, outcome->document->pageCount);
    mailbox->post([this, generation, outcome] { finishLoad(generation, outcome); });
  });
  emit stateChanged();
}

void DocumentController::finishLoad(quint64 generation, const std::shared_ptr<LoadOutcome>& outcome) {
  if (generation != generation_) return;
  busy_ = false;
  ocr_ = OcrState{};
  if (outcome->document) {
    AnalysedDocument& document = *outcome->document;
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
      usedMode_ = mode_ == QLatin1String("domanda") && !question_.trimmed().isEmpty() ? mode_
                  : reduce_                                                        ? mode_
                                                                                   : QString();
      autoRun_ = true;
    }
  }
  if (!document_) {
    notice_ = outcome->notice;
    failureText_ = outcome->failureText;
    noticePages_ = outcome->pages;
    unreadable_ = outcome->unreadable;
    passwordFailure_ = outcome->password;
  }
  emit stateChanged();
  maybeAutoRun();
}

void DocumentController::maybeAutoRun() {
  if (!autoRun_ || !document_ || busy_) return;
  if (mode_ == QLatin1String("domanda") && usedMode_ != QLatin1String("domanda")) return;
  autoRun_ = false;
  build();
}

void DocumentController::build() {
  if (!document_ || busy_ || !file_) return;
  busy_ = true;
  notice_ = Notice::None;
  ++generation_;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  const std::shared_ptr<const AnalysedDocument> document = document_;
  const BuildRequest request{false, splitLimit_};
  const Language language = language_;
  QThreadPool::globalInstance()->start([=, this] {
    std::optional<BuiltResult> built;
    QString error;
    try {
      built = engine.build(*document, request);
    } catch (const std::exception& failure) {
      error = QString::fromStdString(errorMessage(failure, language));
    }
    mailbox->post([=, this] {
      if (generation != generation_) return;
      busy_ = false;
      if (built) {
        result_ = *built;
        ++resultSerial_;
        emit resultTextChanged();
        startConversion();
      } else {
        notice_ = Notice::Failure;
        failureText_ = error;
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

void DocumentController::invalidate() {
  autoRun_ = true;
  ++generation_;
  result_.reset();
  busy_ = false;
  cancelConversion();
}

void DocumentController::startConversion() {
  cancelConversion();
  if (!result_) return;
  converting_ = true;
  const quint64 generation = ++conversionGeneration_;
  const std::stop_token stop = conversionStop_.get_token();
  const MailboxPtr mailbox = mailbox_;
  const DocumentEngine engine = engine_;
  const std::u16string output = result_->output;
  const std::u16string baseName = toU16(withoutExtension(toQString(result_->name)));
  const std::string format = format_.toStdString();
  const qint64 maxTokens = splitLimit_;
  const std::shared_ptr<const AnalysedDocument> document = document_;
  const Language language = language_;

  QThreadPool::globalInstance()->start([=, this] {
    auto outcome = std::make_shared<ConversionOutcome>();
    try {
      std::vector<std::u16string> parts{output};
      if (maxTokens > 0) {
        auto reported = std::make_shared<int>(-1);
        parts = engine.split(
            output, maxTokens,
            [=, this](double fraction) {
              const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
              if (percent <= *reported) return;
              *reported = percent;
              mailbox->post([=, this] {
                if (generation != conversionGeneration_) return;
                splitPercent_ = std::max(splitPercent_, percent);
                emit stateChanged();
              });
            },
            stop);
      }
      std::u16string joined;
      const int partCount = static_cast<int>(parts.size());
      for (size_t i = 0; i < parts.size(); ++i) {
        if (stop.stop_requested()) return;
        const RenderedFile rendered = engine.render(parts[i], format, baseName);
        OutputFile file;
        file.name = toQString(engine.fileName(baseName, format, static_cast<int>(i) + 1, partCount, language));
        file.bytes = QByteArray(rendered.bytes.data(), static_cast<qsizetype>(rendered.bytes.size()));
        file.mime = QString::fromStdString(rendered.mime);
        file.text = toQString(rendered.text);
        if (i > 0) joined += u"\n\n";
        joined += rendered.text;
        outcome->files.push_back(std::move(file));
      }
      outcome->joinedText = toQString(joined);
      outcome->savedPct = engine.savedPct(*document, joined);
      outcome->reviewNeeded = document->reviewNeeded || hasLongDigitRun(joined);
    } catch (const std::exception& failure) {
      outcome->error = QString::fromStdString(errorMessage(failure, language));
    }
    if (stop.stop_requested()) return;
    mailbox->post([=, this] {
      if (generation != conversionGeneration_) return;
      converting_ = false;
      splitPercent_ = -1;
      conversionError_ = outcome->error;
      files_ = std::move(outcome->files);
      joinedText_ = std::move(outcome->joinedText);
      savedPct_ = outcome->savedPct;
      reviewNeeded_ = outcome->reviewNeeded;
      emit stateChanged();
    });
  });
}

void DocumentController::cancelConversion() {
  conversionStop_.request_stop();
  conversionStop_ = std::stop_source();
  ++conversionGeneration_;
  converting_ = false;
  editPending_ = false;
  splitPercent_ = -1;
  conversionError_.clear();
  files_.clear();
  joinedText_.clear();
}

bool DocumentController::outputsEnabled() const {
  return result_ && !converting_ && !editPending_ && conversionError_.isEmpty() && !files_.empty();
}

double DocumentController::savedPct() const {
  if (!files_.empty()) return savedPct_;
  return result_ ? result_->savedPct : 0;
}

bool DocumentController::reviewNeeded() const {
  if (!files_.empty()) return reviewNeeded_;
  return document_ && document_->reviewNeeded;
}

void DocumentController::clearDocumentState() {
  notice_ = Notice::None;
  failureText_.clear();
  noticePages_ = 0;
  unreadable_ = false;
  passwordFailure_ = false;
  ocr_ = OcrState{};
  document_.reset();
  result_.reset();
  usedMode_.clear();
  autoRun_ = false;
  cancelConversion();
}

void DocumentController::reset() {
  file_.reset();
  reduce_ = true;
  ++generation_;
  loadStop_.request_stop();
  loadStop_ = std::stop_source();
  busy_ = false;
  clearDocumentState();
  emit sessionCleared();
  emit stateChanged();
}

void DocumentController::cancelOcr() {
  if (!busy_ || !ocr_.active) return;
  loadStop_.request_stop();
  ++generation_;
  busy_ = false;
  ocr_ = OcrState{};
  notice_ = Notice::OcrCancelled;
  emit stateChanged();
}

void DocumentController::setReduce(bool on) {
  reduce_ = on;
  if (file_) load(*file_);
}

void DocumentController::setMode(const QString& mode) {
  if (mode == mode_) return;
  mode_ = mode;
  invalidate();
  usedMode_.clear();
  if (file_ && !(mode == QLatin1String("domanda") && question_.trimmed().isEmpty())) {
    load(*file_);
  } else {
    emit stateChanged();
  }
}

void DocumentController::setQuestion(const QString& question) {
  question_ = question;
  if (!file_) return;
  invalidate();
  usedMode_.clear();
  emit stateChanged();
}

void DocumentController::applyQuestion() {
  if (question_.trimmed().isEmpty() || !file_) return;
  mode_ = QStringLiteral("domanda");
  load(*file_);
}

void DocumentController::setSplitLimit(qint64 maxTokens) {
  if (maxTokens == splitLimit_) return;
  splitLimit_ = maxTokens;
  if (!document_) return;
  invalidate();
  emit stateChanged();
  maybeAutoRun();
}

void DocumentController::setFormat(const QString& format) {
  if (format == format_) return;
  format_ = format;
  if (result_) startConversion();
  emit stateChanged();
}

void DocumentController::beginEdit() {
  if (editPending_ || !result_) return;
  editPending_ = true;
  emit stateChanged();
}

void DocumentController::editOutput(const QString& text) {
  if (!result_) return;
  result_->output = toU16(text);
  startConversion();
  emit stateChanged();
}

}  // namespace tarvela::desktop
