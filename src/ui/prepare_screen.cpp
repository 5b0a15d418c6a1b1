#include "ui/prepare_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/icons.h"
#include "ui/locale_format.h"
#include "ui/map_box.h"
#include "ui/platform.h"
#include "ui/result_tile.h"
#include "ui/review_panel.h"
#include "ui/settings_panel.h"
#include "ui/shown_text.h"
#include "ui/strings.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace tarvela::ui {

using desktop::DocumentController;
using desktop::Notice;

// The paste box: a text area that takes pasted text at once as the document
// (the text with the paste inserted at the selection), unless that text is
// blank or the controller is busy.
class PasteBox : public QPlainTextEdit {
 public:
  PasteBox(std::function<bool(const QString&)> takePaste, QWidget* parent)
      : QPlainTextEdit(parent), takePaste_(std::move(takePaste)) {}

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) {
      QString combined = toPlainText();
      const QTextCursor cursor = textCursor();
      combined.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), source->text());
      if (takePaste_(combined)) return;
    }
    QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  std::function<bool(const QString&)> takePaste_;
};

namespace {

const QUrl kChatGptAddress(QStringLiteral("https://chatgpt.com/"));
const QUrl kClaudeAddress(QStringLiteral("https://claude.ai/new"));

QFrame* makeCard(const QString& objectName, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(objectName);
  card->setProperty("role", QStringLiteral("card"));
  return card;
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// A label's text followed by its shortcut, as tooltips show it: "Copy text (Ctrl+Shift+C)".
QString withShortcut(const QString& text, const QKeySequence& keys) {
  return text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Scrolls the section so that a widget just shown is in view.
void bringIntoView(QWidget* widget) {
  QTimer::singleShot(0, widget, [widget] {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(parent)) {
        area->ensureWidgetVisible(widget, 0, 24);
        return;
      }
    }
  });
}

// Sets a label's style role and redraws it with the role's look.
void setRole(QLabel* label, const QString& role) {
  if (label->property("role").toString() == role) return;
  label->setProperty("role", role);
  label->style()->unpolish(label);
  label->style()->polish(label);
}

// The subjects' proposals hold variants found in the document.
bool hasProposedVariants(const DocumentController& c) {
  return std::any_of(c.proposals().begin(), c.proposals().end(),
                     [](const detect::SubjectProposal& p) { return !p.variants.empty(); });
}

// "Saved: …" with the names of the files written.
ShownText savedText(const QString& names) {
  return [names](const Strings& s) { return s.saved(names); };
}

}  // namespace

PrepareScreen::PrepareScreen(desktop::DocumentEngine engine, Language language, desktop::SessionState* session,
                             desktop::PreferencesStore& store, QWidget* parent)
    : QWidget(parent), strings_(&strings(language)), language_(language) {
  setObjectName(QStringLiteral("prepareScreen"));
  const std::vector<std::string> formats = engine.formats;
  controller_ = new DocumentController(std::move(engine), language, this, session);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  title_ = makeLabel(QStringLiteral("prepareTitle"), QStringLiteral("title"), this);
  page->addWidget(title_);
  buildUploadCard(page, formats, store);

  buildResultCard(page);
  page->addStretch(1);

  connect(controller_, &DocumentController::stateChanged, this, &PrepareScreen::refresh);
  connect(controller_, &DocumentController::sessionCleared, this, &PrepareScreen::sessionCleared);
  connect(controller_, &DocumentController::resultTextChanged, this, [this] {
    // A rebuild of the same document keeps the view where the user was.
    const quint64 serial = controller_->resultSerial();
    const bool sameDocument = review_->property("file").toULongLong() == controller_->file().id;
    review_->setProperty("file", controller_->file().id);
    review_->showText(QString::fromStdU16String(controller_->output()), sameDocument && serial > 1);
    refreshReview();
  });
  connect(controller_, &DocumentController::mapSaveFinished, this,
          [this](desktop::MapSave outcome, const QString& failure) {
            switch (outcome) {
              case desktop::MapSave::Saved:
                mapBox_->saved();
                setStatus(textOf(&Strings::mapSaved));
                break;
              case desktop::MapSave::Failed:
                setStatus(fixedText(failure));
                break;
              case desktop::MapSave::WriteFailed:
                setStatus(textOf(&Strings::saveFailed));
                break;
            }
          });
  retranslate(*strings_);
}

void PrepareScreen::setLanguage(Language language) {
  language_ = language;
  strings_ = &strings(language);
  controller_->setLanguage(language);
  retranslate(*strings_);
}

void PrepareScreen::retranslate(const Strings& strings) {
  strings_ = &strings;
  title_->setText(strings.tabPrepare);
  dropZone_->retranslate(strings);
  dropZone_->setToolTip(withShortcut(strings.upload, QKeySequence(Qt::CTRL | Qt::Key_O)));
  removeFile_->setAccessibleName(strings.removeFile);
  removeFile_->setToolTip(strings.removeFile);
  setButtonText(retryLoad_, strings.retryLoad);
  setButtonText(pasteToggle_, strings.pasteLabel);
  pasteToggle_->setToolTip(strings.pasteShortcutHint);
  pasteText_->setPlaceholderText(strings.pastePlaceholder);
  pasteText_->setAccessibleName(strings.pasteName);
  setButtonText(pasteUse_, strings.pasteUse);
  limitLine_->setText(strings.limitLine(desktop::kMaxPages));
  settings_->retranslate(strings);
  setButtonText(ocrCancel_, strings.ocrCancel);
  working_->setText(strings.working);

  review_->retranslate(strings);
  placeholdersAlert_->setText(strings.placeholdersChanged);
  copyButton_->setToolTip(withShortcut(strings.copyText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)));
  protectBackOn_->setText(strings.protectBackOn);
  protectBackOn_->setAccessibleName(strings.protectBackOn);
  otherActions_->setAccessibleName(strings.otherActions);
  setButtonText(downloadButton_, strings.download);
  downloadButton_->setToolTip(withShortcut(strings.saveResult, QKeySequence(Qt::CTRL | Qt::Key_S)));
  setButtonText(sendChatGPT_, strings.sendChatGPT);
  setButtonText(sendClaude_, strings.sendClaude);
  setButtonText(newFile_, strings.newFile);
  setButtonText(receiptButton_, strings.receipt);
  mapBox_->retranslate(strings);
  for (ResultTile* tile : tiles_->findChildren<ResultTile*>(QString(), Qt::FindDirectChildrenOnly)) {
    tile->retranslate(strings);
  }
  // The messages shown, made again in the new language where they stand:
  // the view does not move to them.
  showMessages();
  refresh();
}

void PrepareScreen::buildUploadCard(QVBoxLayout* page, const std::vector<std::string>& formats,
                                    desktop::PreferencesStore& store) {
  QFrame* card = makeCard(QStringLiteral("uploadCard"), this);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(14);

  dropZone_ = new DropZone(*strings_, card);
  connect(dropZone_, &DropZone::activated, this, &PrepareScreen::chooseFiles);
  connect(dropZone_, &DropZone::filesDropped, this, [this](const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
      if (url.isLocalFile()) paths << url.toLocalFile();
    }
    openPaths(paths);
  });
  layout->addWidget(dropZone_);

  // The file row: name, pages and status, remove button.
  fileRow_ = new QFrame(card);
  fileRow_->setObjectName(QStringLiteral("fileRow"));
  fileRow_->setProperty("role", QStringLiteral("inset"));
  auto* row = new QHBoxLayout(fileRow_);
  row->setContentsMargins(14, 10, 8, 10);
  fileName_ = makeLabel(QStringLiteral("fileName"), QStringLiteral("strong"), fileRow_);
  fileName_->setWordWrap(false);
  fileMeta_ = makeLabel(QStringLiteral("fileMeta"), QStringLiteral("muted"), fileRow_);
  fileMeta_->setWordWrap(false);
  removeFile_ = makeButton(QStringLiteral("removeFile"), QStringLiteral("×"), QStringLiteral("icon"), fileRow_);
  connect(removeFile_, &QPushButton::clicked, this, [this] { controller_->reset(); });
  // After a cancelled or failed load: loads the same file again.
  retryLoad_ = makeButton(QStringLiteral("retryLoad"), QString(), QString(), fileRow_);
  connect(retryLoad_, &QPushButton::clicked, this, [this] { controller_->reload(); });
  row->addWidget(fileName_);
  row->addWidget(fileMeta_, 1);
  row->addWidget(retryLoad_);
  row->addWidget(removeFile_);
  layout->addWidget(fileRow_);

  // The paste box.
  pasteToggle_ = makeButton(QStringLiteral("pasteToggle"), QString(), QStringLiteral("link"), card);
  connect(pasteToggle_, &QPushButton::clicked, this, [this] {
    pasteOpen_ = !pasteOpen_;
    refresh();
    if (pasteOpen_) pasteText_->setFocus();
  });
  layout->addWidget(pasteToggle_, 0, Qt::AlignLeft);
  pasteArea_ = new QWidget(card);
  auto* pasteLayout = new QVBoxLayout(pasteArea_);
  pasteLayout->setContentsMargins(0, 0, 0, 0);
  pasteText_ = new PasteBox(
      [this](const QString& combined) {
        if (isBlank(combined) || controller_->busy()) return false;
        usePastedText(combined);
        return true;
      },
      pasteArea_);
  pasteText_->setObjectName(QStringLiteral("pasteText"));
  pasteText_->setFixedHeight(pasteText_->fontMetrics().lineSpacing() * 6 + 20);
  pasteUse_ = makeButton(QStringLiteral("pasteUse"), QString(), QStringLiteral("primary"), pasteArea_);
  connect(pasteText_, &QPlainTextEdit::textChanged, this, &PrepareScreen::refresh);
  connect(pasteUse_, &QPushButton::clicked, this, [this] { usePastedText(pasteText_->toPlainText()); });
  pasteLayout->addWidget(pasteText_);
  pasteLayout->addWidget(pasteUse_, 0, Qt::AlignRight);
  layout->addWidget(pasteArea_);

  limitLine_ = makeLabel(QStringLiteral("limitLine"), QStringLiteral("muted"), card);
  layout->addWidget(limitLine_);

  settings_ = new SettingsPanel(
      *strings_, *controller_, store, formats,
      [this](const std::function<void()>& change) { rebuildWith(change); }, card);
  layout->addWidget(settings_);

  // OCR progress with Cancel.
  ocrBox_ = new QFrame(card);
  ocrBox_->setObjectName(QStringLiteral("ocrBox"));
  ocrBox_->setProperty("role", QStringLiteral("inset"));
  auto* ocr = new QVBoxLayout(ocrBox_);
  ocr->setContentsMargins(14, 12, 14, 12);
  ocr->setSpacing(8);
  ocrTitle_ = makeLabel(QStringLiteral("ocrTitle"), QStringLiteral("strong"), ocrBox_);
  ocrProgress_ = new QProgressBar(ocrBox_);
  ocrProgress_->setObjectName(QStringLiteral("ocrProgress"));
  ocrProgress_->setTextVisible(false);
  ocrProgress_->setFixedHeight(10);
  auto* ocrFoot = new QHBoxLayout;
  ocrLine_ = makeLabel(QStringLiteral("ocrLine"), QStringLiteral("muted"), ocrBox_);
  ocrCancel_ = makeButton(QStringLiteral("ocrCancel"), QString(), QString(), ocrBox_);
  connect(ocrCancel_, &QPushButton::clicked, this, [this] { controller_->cancelOcr(); });
  ocrFoot->addWidget(ocrLine_, 1);
  ocrFoot->addWidget(ocrCancel_, 0, Qt::AlignTop);
  ocr->addWidget(ocrTitle_);
  ocr->addWidget(ocrProgress_);
  ocr->addLayout(ocrFoot);
  layout->addWidget(ocrBox_);

  working_ = makeLabel(QStringLiteral("working"), QStringLiteral("muted"), card);
  ocrDone_ = makeLabel(QStringLiteral("ocrDone"), QStringLiteral("info"), card);
  alert_ = makeLabel(QStringLiteral("alert"), QStringLiteral("alert"), card);
  alert_->setAccessibleName(QStringLiteral("alert"));
  layout->addWidget(working_);
  layout->addWidget(ocrDone_);
  layout->addWidget(alert_);
  page->addWidget(card);

  unprocessed_ = makeLabel(QStringLiteral("unprocessedAlert"), QStringLiteral("warning"), this);
  page->addWidget(unprocessed_);
}

void PrepareScreen::buildResultCard(QVBoxLayout* page) {
  resultCard_ = makeCard(QStringLiteral("resultCard"), this);
  auto* layout = new QVBoxLayout(resultCard_);
  layout->setContentsMargins(20, 18, 20, 20);
  layout->setSpacing(12);
  summary_ = makeLabel(QStringLiteral("summary"), QStringLiteral("summary"), resultCard_);
  tokenFigures_ = makeLabel(QStringLiteral("tokenFigures"), QStringLiteral("muted"), resultCard_);
  reviewNotice_ = makeLabel(QStringLiteral("reviewNotice"), QStringLiteral("info"), resultCard_);
  conversionStatus_ = makeLabel(QStringLiteral("conversionStatus"), QStringLiteral("muted"), resultCard_);
  conversionError_ = makeLabel(QStringLiteral("conversionError"), QStringLiteral("alert"), resultCard_);
  review_ = new ReviewPanel(*strings_, resultCard_);
  connect(review_, &ReviewPanel::editing, controller_, &DocumentController::beginEdit);
  connect(review_, &ReviewPanel::edited, controller_, &DocumentController::editOutput);
  connect(review_, &ReviewPanel::toggleRequested, this, [this](const QString& value, const QString& text) {
    setStatus(nullptr);
    controller_->toggleValue(value, text);
  });
  connect(review_, &ReviewPanel::addRequested, this,
          [this](const QString& value, const QString& category, const QString& text) {
            setStatus(nullptr);
            controller_->addValue(value, category, text);
          });
  connect(review_, &ReviewPanel::refused, this, [this](const QString& message) {
    setStatus(textFrom(*strings_, message, {&Strings::pasteTooLong, &Strings::dropRefused}));
  });
  placeholdersAlert_ = makeLabel(QStringLiteral("placeholdersAlert"), QStringLiteral("alert"), resultCard_);
  layout->addWidget(summary_);
  layout->addWidget(tokenFigures_);
  layout->addWidget(reviewNotice_);
  layout->addWidget(conversionStatus_);
  layout->addWidget(conversionError_);
  layout->addWidget(review_, 1);
  layout->addWidget(placeholdersAlert_);

  // The primary action on its own row, the other actions below it, so the
  // card stays within narrow windows.
  auto* actions = new QVBoxLayout;
  actions->setSpacing(10);
  copyButton_ = makeButton(QStringLiteral("copyText"), QString(), QStringLiteral("primary"), resultCard_);
  connect(copyButton_, &QPushButton::clicked, this, &PrepareScreen::copyResult);
  protectBackOn_ = new QCheckBox(resultCard_);
  protectBackOn_->setObjectName(QStringLiteral("protectBackOn"));
  protectBackOn_->setProperty("role", QStringLiteral("switch"));
  connect(protectBackOn_, &QCheckBox::clicked, this, [this] {
    protectBackOn_->setChecked(false);
    rebuildWith([this] { controller_->setProtect(true); });
  });
  otherActions_ = new QWidget(resultCard_);
  otherActions_->setObjectName(QStringLiteral("otherActions"));
  auto* otherLayout = new QHBoxLayout(otherActions_);
  otherLayout->setContentsMargins(0, 0, 0, 0);
  otherLayout->setSpacing(8);
  downloadButton_ = makeButton(QStringLiteral("download"), QString(), QString(), otherActions_);
  sendChatGPT_ = makeButton(QStringLiteral("sendChatGPT"), QString(), QString(), otherActions_);
  sendClaude_ = makeButton(QStringLiteral("sendClaude"), QString(), QString(), otherActions_);
  newFile_ = makeButton(QStringLiteral("newFile"), QString(), QString(), otherActions_);
  connect(downloadButton_, &QPushButton::clicked, this, &PrepareScreen::saveResult);
  connect(sendChatGPT_, &QPushButton::clicked, this,
          [this] { sendTo(QStringLiteral("ChatGPT"), kChatGptAddress); });
  connect(sendClaude_, &QPushButton::clicked, this, [this] { sendTo(QStringLiteral("Claude"), kClaudeAddress); });
  connect(newFile_, &QPushButton::clicked, this, [this] {
    controller_->reset();
    chooseFiles();
  });
  otherLayout->addWidget(downloadButton_);
  otherLayout->addWidget(sendChatGPT_);
  otherLayout->addWidget(sendClaude_);
  otherLayout->addWidget(newFile_);
  otherLayout->addStretch(1);
  auto* primaryRow = new QHBoxLayout;
  primaryRow->setSpacing(18);
  primaryRow->addWidget(copyButton_);
  primaryRow->addWidget(protectBackOn_);
  primaryRow->addStretch(1);
  actions->addLayout(primaryRow);
  actions->addWidget(otherActions_);
  layout->addLayout(actions);
  // The outcome of copy, send, save and drag, right under the buttons; one
  // line is kept for it so that a message does not push the tiles down.
  actionStatus_ = makeLabel(QStringLiteral("actionStatus"), QStringLiteral("status"), resultCard_);
  actionStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  actionStatus_->setMinimumHeight(actionStatus_->fontMetrics().lineSpacing());
  layout->addWidget(actionStatus_);

  tiles_ = new QWidget(resultCard_);
  tiles_->setObjectName(QStringLiteral("tiles"));
  tilesLayout_ = new QVBoxLayout(tiles_);
  tilesLayout_->setContentsMargins(0, 4, 0, 0);
  tilesLayout_->setSpacing(8);
  layout->addWidget(tiles_);

  receiptButton_ = makeButton(QStringLiteral("receipt"), QString(), QString(), resultCard_);
  connect(receiptButton_, &QPushButton::clicked, this, &PrepareScreen::saveReceipt);
  layout->addWidget(receiptButton_, 0, Qt::AlignLeft);
  mapBox_ = new MapBox(*strings_, resultCard_);
  connect(mapBox_, &MapBox::saveRequested, this, &PrepareScreen::saveMap);
  connect(mapBox_, &MapBox::refused, this, [this](const QString& message) {
    setStatus(textFrom(*strings_, message, {&Strings::passTooShort, &Strings::passBlank}));
  });
  layout->addWidget(mapBox_);

  page->addWidget(resultCard_);
  // The outcome of the last action (copy, send, drag, save, a refused drop).
  statusLine_ = makeLabel(QStringLiteral("statusLine"), QStringLiteral("status"), this);
  statusLine_->hide();
  page->addWidget(statusLine_);
}

void PrepareScreen::openPaths(const QStringList& paths) {
  const auto [files, folder] = splitOpenedPaths(paths);
  if (files.isEmpty()) {
    if (folder) setStatus(textOf(&Strings::errFolder));
    return;
  }
  if (files.size() > 1) {
    controller_->reset();
    emit batchRequested(files);
    return;
  }
  setStatus(nullptr);
  setActionStatus(nullptr);
  controller_->loadFile(files.first());
}

void PrepareScreen::chooseFiles() {
  const QStringList files = dialogs::openFiles(
      this, strings_->chooseFiles, QStringLiteral("PDF, DOCX, TXT, MD (*.pdf *.docx *.txt *.md *.markdown)"));
  if (!files.isEmpty()) openPaths(files);
}

void PrepareScreen::usePastedText(const QString& text) {
  if (isBlank(text) || controller_->busy()) return;
  pasteOpen_ = false;
  {
    const QSignalBlocker block(pasteText_);
    pasteText_->clear();
  }
  setStatus(nullptr);
  setActionStatus(nullptr);
  controller_->loadText(text);
}

void PrepareScreen::themeChanged() {
  review_->themeChanged();
  refresh();
}

void PrepareScreen::rebuildWith(const std::function<void()>& change) {
  if (controller_->hasEditedText() &&
      !dialogs::confirm(this, strings_->discardEditsQuestion, strings_->discardEdits, strings_->keepEdits)) {
    refresh();
    return;
  }
  change();
}

void PrepareScreen::setStatus(ShownText text) {
  status_ = std::move(text);
  showMessages();
  if (status_) bringIntoView(statusLine_);
}

void PrepareScreen::setActionStatus(ShownText text) {
  actionStatusText_ = std::move(text);
  showMessages();
  if (actionStatusText_) bringIntoView(actionStatus_);
}

void PrepareScreen::showMessages() {
  statusLine_->setText(status_ ? status_(*strings_) : QString());
  statusLine_->setVisible(status_ != nullptr);
  actionStatus_->setText(actionStatusText_ ? actionStatusText_(*strings_) : QString());
}

QString PrepareScreen::fileStatus() const {
  const DocumentController& c = *controller_;
  if (c.busy()) return strings_->statusProcessing;
  if (c.hasResult()) return strings_->statusReady;
  if (c.passwordFailure()) return strings_->statusPassword;
  if (c.unreadable()) return c.notice() == Notice::NoText ? strings_->errNoText : strings_->statusUnprocessable;
  if (c.notice() != Notice::None) return strings_->statusRetry;
  return strings_->statusQueued;
}

QString PrepareScreen::noticeText() const {
  const DocumentController& c = *controller_;
  switch (c.notice()) {
    case Notice::None: return {};
    case Notice::Failure: return c.failureText();
    case Notice::NoText: return strings_->errNoText;
    case Notice::NoTextAfterOcr: return strings_->errNoTextOcr;
    case Notice::OcrCancelled: return strings_->ocrCancelled;
    case Notice::OcrFailed: return strings_->errOcrFailed;
    case Notice::TooManyPages: return strings_->errTooManyPages(c.noticePages());
    case Notice::UnreadableFile: return strings_->errUnreadableFile;
    case Notice::NotFound: return strings_->errNotFound(c.noticeValue());
  }
  return {};
}

void PrepareScreen::refresh() {
  QWidget* before = QApplication::focusWidget();
  if (before && !isAncestorOf(before)) before = nullptr;
  refreshUpload();
  refreshResult();
  QWidget* now = QApplication::focusWidget();
  if (before && before != now && !before->isEnabled()) {
    focusToReturn_ = before;
    focusStandIn_ = now;
  } else if (focusToReturn_ && focusToReturn_->isEnabled() && focusToReturn_->isVisible()) {
    if (now == focusStandIn_) focusToReturn_->setFocus(Qt::OtherFocusReason);
    focusToReturn_ = nullptr;
  }
}

void PrepareScreen::refreshUpload() {
  const DocumentController& c = *controller_;
  const bool hasFile = c.hasFile();
  if (hasFile) {
    dropZone_->showFile(c.file().fileName, formatFileSize(c.file().size) + strings_->dropChange);
    fileName_->setText(c.file().fileName);
    const QString pages = c.document() ? strings_->pageCount(c.document()->pageCount) : strings_->pagesUnknown;
    fileMeta_->setText(pages + QStringLiteral(" · ") + fileStatus());
  } else {
    const ThemeColors& colors = themeColors(currentTheme());
    dropZone_->showEmpty(brandMark(56, colors.accent, colors.onAccent));
  }
  fileRow_->setVisible(hasFile);
  retryLoad_->setVisible(hasFile && fileStatus() == strings_->statusRetry);
  pasteToggle_->setVisible(!hasFile);
  pasteArea_->setVisible(!hasFile && pasteOpen_);
  pasteUse_->setEnabled(!isBlank(pasteText_->toPlainText()) && !c.busy());
  limitLine_->setVisible(!hasFile);

  const bool hideSettings = c.unreadable() && c.notice() != Notice::None && !c.document() && !c.busy();
  settings_->setVisible(hasFile && !hideSettings);
  settings_->refresh();

  const desktop::OcrState& ocr = c.ocr();
  ocrBox_->setVisible(c.busy() && ocr.active);
  if (ocr.active) {
    ocrTitle_->setText(ocr.toRecognise == ocr.total ? strings_->ocrStart : strings_->ocrPartial(ocr.toRecognise, ocr.total));
    ocrProgress_->setRange(0, std::max(1, ocr.toRecognise));
    ocrProgress_->setValue(std::min(ocr.done, ocr.toRecognise));
    ocrLine_->setText(strings_->ocrProgress(std::min(ocr.done + 1, ocr.toRecognise), ocr.toRecognise) +
                      QStringLiteral(" · ") + strings_->ocrNote);
  }
  working_->setVisible(c.busy() && !ocr.active);
  const bool ocrDone = !c.busy() && c.document() && c.document()->ocrPages > 0;
  ocrDone_->setVisible(ocrDone);
  if (ocrDone) ocrDone_->setText(strings_->ocrDone(c.document()->ocrPages));
  const QString notice = noticeText();
  alert_->setText(notice);
  alert_->setVisible(!notice.isEmpty());
  // A cancellation the user asked for is information, not an error.
  setRole(alert_, c.notice() == Notice::OcrCancelled ? QStringLiteral("info") : QStringLiteral("alert"));

  const bool unprocessed = c.document() && !c.document()->unprocessedPages.empty();
  unprocessed_->setVisible(unprocessed);
  if (unprocessed) {
    QStringList pages;
    for (int page : c.document()->unprocessedPages) pages << QString::number(page);
    unprocessed_->setText(strings_->unprocessedPages(pages.join(QStringLiteral(", "))));
  }
}

void PrepareScreen::refreshResult() {
  const DocumentController& c = *controller_;
  // While the same document is analysed or built again (a review action, a
  // new mode, a new limit), its last result stays on screen (read-only) so
  // the section keeps its length and the view does not jump.
  const bool rebuilding = !c.hasResult() && c.busy() && c.resultSerial() > 0 &&
                          review_->property("file").toULongLong() == c.file().id;
  resultCard_->setVisible(c.hasResult() || rebuilding);
  review_->setEditable(c.hasResult() && !c.busy());
  const bool enabled = c.outputsEnabled();
  copyButton_->setEnabled(enabled);
  copyButton_->setText(c.protect() ? strings_->copyText : strings_->copyUnprotected);
  copyButton_->setAccessibleName(copyButton_->text());
  protectBackOn_->setVisible(!c.protect());
  downloadButton_->setEnabled(enabled);
  sendChatGPT_->setEnabled(enabled);
  sendClaude_->setEnabled(enabled);
  receiptButton_->setEnabled(enabled);
  mapBox_->setVisible(c.protect());
  mapBox_->setReady(enabled && !c.savingMap());
  placeholdersAlert_->setVisible(c.placeholdersChanged());
  if (!c.hasResult()) {
    refreshTiles();
    return;
  }
  QString summary;
  if (c.savedPct() >= 0.05) summary += formatNumber(c.savedPct(), language_) + strings_->lessForAi;
  const int pages = c.document() ? c.document()->pageCount : 1;
  summary += QString::number(pages) + QLatin1Char(' ') + strings_->pagesWord(pages) + QStringLiteral(" · ") +
             strings_->coveredItems(c.result().coveredItems);
  summary_->setText(summary);
  const std::optional<desktop::TokenFigures> figures = c.tokenFigures();
  tokenFigures_->setVisible(figures.has_value());
  if (figures) {
    tokenFigures_->setText(strings_->tokenFigures(figures->chatgptBefore, figures->chatgptAfter, figures->claudeBefore,
                                                 figures->claudeAfter));
  }
  if (c.proposalsSerial() != markedProposals_) refreshReview();
  reviewNotice_->setText(c.reviewNeeded() || hasProposedVariants(c) ? strings_->reviewNeeded : strings_->noDataFound);

  conversionStatus_->setVisible(c.converting());
  if (c.converting()) {
    conversionStatus_->setText(c.splitPercent() >= 0 ? strings_->splitting(c.splitPercent()) : strings_->converting);
  }
  if (c.savingMap()) {
    conversionStatus_->setVisible(true);
    conversionStatus_->setText(strings_->mapSaving);
  }
  const QString conversionError = c.exportBlocked() ? strings_->exportBlocked : c.conversionError();
  conversionError_->setVisible(!conversionError.isEmpty());
  conversionError_->setText(conversionError);

  refreshTiles();
}

void PrepareScreen::refreshTiles() {
  const DocumentController& c = *controller_;
  QString key;
  if (c.outputsEnabled()) {
    for (const desktop::OutputFile& file : c.files()) key += file.name + QLatin1Char('/') + QString::number(file.bytes.size()) + QLatin1Char('|');
  }
  if (key == tilesKey_) return;
  tilesKey_ = key;
  while (QLayoutItem* item = tilesLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  tiles_->setVisible(!key.isEmpty());
  if (key.isEmpty()) return;
  for (size_t i = 0; i < c.files().size(); ++i) {
    const desktop::OutputFile file = c.files()[i];
    auto* tile = new ResultTile(file, *strings_, tiles_);
    tile->setObjectName(QStringLiteral("tile-%1").arg(i + 1));
    tile->setReleaseGuard([this, i] { return committed(controller_->commitPart(i)); });
    connect(tile, &ResultTile::saveRequested, this, [this, file, i] {
      saveOne(file, [this, i] { return committed(controller_->commitPart(i)); });
    });
    connect(tile, &ResultTile::dragStarting, this, [this] { setActionStatus(textOf(&Strings::leaves)); });
    connect(tile, &ResultTile::dragFinished, this, [this](bool delivered) {
      setActionStatus(textOf(delivered ? &Strings::dropDelivered : &Strings::dropNotDelivered));
    });
    tilesLayout_->addWidget(tile);
  }
  // Tiles are made after the rest of the card: put them in the tab order
  // where they are shown, between the actions and the Receipt button.
  QWidget* previous = newFile_;
  for (int i = 0; i < tilesLayout_->count(); ++i) {
    QWidget* tile = tilesLayout_->itemAt(i)->widget();
    setTabOrder(previous, tile);
    previous = tile;
  }
  setTabOrder(previous, receiptButton_);
}

void PrepareScreen::copyResult() {
  if (!controller_->outputsEnabled() || !committed(controller_->commitWhole())) return;
  if (platform::copyText(controller_->joinedText())) {
    setActionStatus([](const Strings& s) { return s.copied + s.leaves; });
  } else {
    setActionStatus(textOf(&Strings::copyFailed));
  }
}

void PrepareScreen::pasteClipboard() {
  // Only into an empty section: a loaded document is replaced by choosing
  // or dropping a file, never by a stray key press.
  if (controller_->hasFile()) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard) usePastedText(clipboard->text());
}

void PrepareScreen::sendTo(const QString& assistant, const QUrl& address) {
  if (!committed(controller_->commitWhole())) return;
  if (!platform::copyText(controller_->joinedText())) {
    setActionStatus(textOf(&Strings::copyFailed));
    return;
  }
  // Opening a browser is a request the system may refuse: without one the
  // user gets the address to open.
  if (platform::openUrl(address)) {
    setActionStatus([assistant](const Strings& s) { return s.sendCopiedOpen(assistant); });
  } else {
    setActionStatus([assistant, address](const Strings& s) { return s.sendCopiedNoBrowser(assistant, address.toString()); });
  }
}

void PrepareScreen::saveOne(const desktop::OutputFile& file, const std::function<bool()>& commit) {
  // The version is committed once the user has chosen where it goes, just
  // before it is written: a cancelled dialog releases nothing.
  const QString path = dialogs::saveFile(this, file.name);
  if (path.isEmpty() || !commit()) return;
  setActionStatus(platform::writeFile(path, file.bytes) ? savedText(QFileInfo(path).fileName())
                                                        : textOf(&Strings::saveFailed));
}

void PrepareScreen::saveResult() {
  if (!controller_->outputsEnabled()) return;
  const std::vector<desktop::OutputFile> files = controller_->files();
  auto commitParts = [this] { return committed(controller_->commitParts()); };
  if (files.size() == 1) {
    saveOne(files.front(), commitParts);
    return;
  }
  const QString folder = dialogs::chooseFolder(this);
  if (folder.isEmpty() || !commitParts()) return;
  const QDir dir(folder);
  QStringList written;
  for (const desktop::OutputFile& file : files) {
    // Never overwrite a file already there: number the new one instead.
    QString name = file.name;
    const QFileInfo info(file.name);
    for (int n = 2; dir.exists(name); ++n) {
      name = info.completeBaseName() + QStringLiteral(" (%1).").arg(n) + info.suffix();
    }
    if (!platform::writeFile(dir.filePath(name), file.bytes)) {
      setActionStatus(textOf(&Strings::saveFailed));
      return;
    }
    written << name;
  }
  setActionStatus(savedText(written.join(QStringLiteral(", "))));
}

bool PrepareScreen::committed(desktop::Commit outcome) {
  switch (outcome) {
    case desktop::Commit::Done: return true;
    case desktop::Commit::HistoryFull: setActionStatus(textOf(&Strings::historyFull)); return false;
    case desktop::Commit::Blocked: setActionStatus(textOf(&Strings::exportBlocked)); return false;
    case desktop::Commit::NotReady: return false;
  }
  return false;
}

void PrepareScreen::refreshReview() {
  const DocumentController& c = *controller_;
  if (!c.hasResult()) return;
  // The Session map describes the result just built (no copy needed).
  // The subjects' proposed variants are values to check as well.
  markedProposals_ = c.proposalsSerial();
  std::vector<std::u16string> values = c.review().reviewValues();
  std::unordered_set<std::u16string> known(values.begin(), values.end());
  for (const detect::SubjectProposal& proposal : c.proposals()) {
    for (const detect::VariantProposal& variant : proposal.variants) {
      if (known.insert(variant.value).second) values.push_back(variant.value);
    }
  }
  review_->setContext(c.protect() ? controller_->session().map() : nullptr, c.protect(), values);
}

void PrepareScreen::saveReceipt() {
  if (!controller_->outputsEnabled()) return;
  const QString path = dialogs::saveFile(this, controller_->receiptFileName(QStringLiteral("md")));
  if (path.isEmpty()) return;
  // The JSON twin goes beside the Markdown, under the same name; both are
  // written or neither is.
  const QFileInfo info(path);
  const QString base = info.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0
                           ? info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                           : info.absoluteFilePath();
  const QString markdownPath = base + QStringLiteral(".md");
  const QString jsonPath = base + QStringLiteral(".json");
  const bool jsonExisted = QFileInfo::exists(jsonPath);
  if (!platform::writeFile(jsonPath, controller_->receiptJson())) {
    setStatus(textOf(&Strings::saveFailed));
    return;
  }
  if (!platform::writeFile(markdownPath, controller_->receiptMarkdown())) {
    if (!jsonExisted) QFile::remove(jsonPath);
    setStatus(textOf(&Strings::saveFailed));
    return;
  }
  setStatus(savedText(QFileInfo(markdownPath).fileName() + QStringLiteral(", ") + QFileInfo(jsonPath).fileName()));
}

void PrepareScreen::saveMap(const QString& passphrase) {
  if (!controller_->outputsEnabled() || controller_->savingMap()) return;
  const QString path = dialogs::saveFile(this, controller_->mapFileName());
  if (path.isEmpty()) return;
  setStatus(nullptr);
  controller_->saveMap(passphrase, path);
}

}  // namespace tarvela::ui
