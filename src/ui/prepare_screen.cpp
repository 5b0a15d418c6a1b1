/*
 * Puts the screen's widgets together once and afterwards only updates them from the controller. A
 * user action calls an operation of the DocumentController; its stateChanged signal leads back to
 * refresh(), which reads the state again and sets texts, visibility and enabled flags. File choice
 * and drops meet in openPaths(), while the paste box, its button and the clipboard shortcut meet
 * in usePastedText(). Settings and result card get rebuildWith() as a callback, so that a change
 * can be declined before edited text is lost. Texts that depend on no state are set in
 * retranslate(), which therefore has to run once before the screen is complete.
 */
#include "ui/prepare_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/icons.h"
#include "ui/locale_format.h"
#include "ui/result_card.h"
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
  // `takePaste` gets the whole text as it would stand after the paste and returns true when it has
  // taken it; false leaves the paste to the normal insertion.
  PasteBox(std::function<bool(const QString&)> takePaste, QWidget* parent)
      : QPlainTextEdit(parent), takePaste_(std::move(takePaste)) {}

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) {
      QString combined = toPlainText();
      const QTextCursor cursor = textCursor();
      // Without a selection start and end are equal, so nothing is removed and the text goes in at
      // the cursor. With "cd" selected in "abcdef", replace(2, 2, "X") gives "abXef".
      combined.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), source->text());
      // Once taken, the box has already been emptied by usePastedText(); going on would insert the
      // paste into the emptied box.
      if (takePaste_(combined)) return;
    }
    QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  std::function<bool(const QString&)> takePaste_;
};

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Sets a label's style role and redraws it with the role's look.
void setRole(QLabel* label, const QString& role) {
  // refresh() calls this on each state change and each key press in the paste box, so an unchanged
  // role must not cost a new polish.
  if (label->property("role").toString() == role) return;
  label->setProperty("role", role);
  // Qt does not evaluate style sheet rules again when a dynamic property changes; unpolish and
  // polish make it do so.
  label->style()->unpolish(label);
  label->style()->polish(label);
}

}  // namespace

// The order matters: the controller has to exist before the upload card and the result card, which
// both take a reference to it, and retranslate() comes last because it touches widgets of both
// cards.
PrepareScreen::PrepareScreen(desktop::DocumentEngine engine, Language language, desktop::SessionState* session,
                             desktop::PreferencesStore& store, QWidget* parent)
    : QWidget(parent), strings_(&strings(language)) {
  setObjectName(QStringLiteral("prepareScreen"));
  // Copied first, because the engine is moved into the controller on the next line and the
  // settings panel still needs the formats.
  const std::vector<std::string> formats = engine.formats;
  controller_ = new DocumentController(std::move(engine), language, this, session);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  title_ = makeLabel(QStringLiteral("prepareTitle"), QStringLiteral("title"), this);
  page->addWidget(title_);
  buildUploadCard(page, formats, store);

  resultCard_ = new ResultCard(
      *strings_, *controller_, [this](const std::function<void()>& change) { rebuildWith(change); },
      [this](ShownText text) { setStatus(std::move(text)); }, this);
  // The reset comes before the chooser, so cancelling the chooser does not bring the former
  // document back.
  connect(resultCard_, &ResultCard::newFileRequested, this, [this] {
    controller_->reset();
    chooseFiles();
  });
  page->addWidget(resultCard_);
  // The outcome of the last request outside the action line: a refused
  // folder or review request, the Receipt or the Map file saved or not.
  statusLine_ = makeLabel(QStringLiteral("statusLine"), QStringLiteral("status"), this);
  statusLine_->hide();
  page->addWidget(statusLine_);
  page->addStretch(1);

  connect(controller_, &DocumentController::stateChanged, this, &PrepareScreen::refresh);
  connect(controller_, &DocumentController::sessionCleared, this, &PrepareScreen::sessionCleared);
  retranslate(*strings_);
}

// The controller learns the language before retranslate(), because the refresh() at its end asks
// the controller for texts such as failureText().
void PrepareScreen::setLanguage(Language language) {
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

  resultCard_->retranslate(strings);
  // The message shown, made again in the new language where it stands: the
  // view does not move to it.
  showStatus();
  refresh();
}

// Creates the widgets with empty texts, which retranslate() and refresh() fill in later. The
// layout order is the order on screen; which parts show at a time is decided in refreshUpload().
void PrepareScreen::buildUploadCard(QVBoxLayout* page, const std::vector<std::string>& formats,
                                    desktop::PreferencesStore& store) {
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("uploadCard"));
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(14);

  dropZone_ = new DropZone(*strings_, card);
  connect(dropZone_, &DropZone::activated, this, &PrepareScreen::chooseFiles);
  connect(dropZone_, &DropZone::filesDropped, this, [this](const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
      // A dragged web address has no local path and is left out; the remaining paths go on
      // together, so two local files still count as a batch.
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
  // refresh() shows the area first, so that the focus goes to a box that is already visible.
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
        // The same test as in usePastedText(), made here because the box has to know whether the
        // text will be taken: with false the paste stays in the box as ordinary input.
        if (isBlank(combined) || controller_->busy()) return false;
        usePastedText(combined);
        return true;
      },
      pasteArea_);
  pasteText_->setObjectName(QStringLiteral("pasteText"));
  // Room for six lines plus 20 pixels for margins and frame: a line spacing of 17 gives 17 * 6 +
  // 20 = 122 pixels.
  pasteText_->setFixedHeight(pasteText_->fontMetrics().lineSpacing() * 6 + 20);
  pasteUse_ = makeButton(QStringLiteral("pasteUse"), QString(), QStringLiteral("primary"), pasteArea_);
  // Each edit refreshes the screen, since the use button is enabled only while the box holds more
  // than white space.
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

  // A child of the screen and not of the card, so the warning stands between the upload card and
  // the result card.
  unprocessed_ = makeLabel(QStringLiteral("unprocessedAlert"), QStringLiteral("warning"), this);
  page->addWidget(unprocessed_);
}

// The common way in for chosen and dropped paths. A folder is reported only when no file came with
// it; next to files it is passed over without a message.
void PrepareScreen::openPaths(const QStringList& paths) {
  const auto [files, folder] = splitOpenedPaths(paths);
  if (files.isEmpty()) {
    if (folder) setStatus(textOf(&Strings::errFolder));
    return;
  }
  if (files.size() > 1) {
    // The batch takes the place of the single document, so the controller is reset before the
    // signal goes out.
    controller_->reset();
    emit batchRequested(files);
    return;
  }
  // Messages about the previous document go before the new one loads, both in the status line and
  // in the result card.
  setStatus(nullptr);
  resultCard_->clearActionStatus();
  controller_->loadFile(files.first());
}

// A cancelled chooser yields no files and leaves the screen, with its document and messages, as it
// was.
void PrepareScreen::chooseFiles() {
  const QStringList files = dialogs::openFiles(
      this, strings_->chooseFiles, QStringLiteral("PDF, DOCX, TXT, MD (*.pdf *.docx *.txt *.md *.markdown)"));
  if (!files.isEmpty()) openPaths(files);
}

// Checks for blank text and a busy controller itself, because the button and the clipboard
// shortcut call it without a full check of their own. The callers pass a copy of the text, so
// emptying the box below does not touch `text`.
void PrepareScreen::usePastedText(const QString& text) {
  if (isBlank(text) || controller_->busy()) return;
  pasteOpen_ = false;
  {
    // Clearing would emit textChanged and run refresh() halfway, with the box empty and the text
    // not yet handed to the controller.
    const QSignalBlocker block(pasteText_);
    pasteText_->clear();
  }
  setStatus(nullptr);
  resultCard_->clearActionStatus();
  controller_->loadText(text);
}

// The refresh draws the brand mark of the empty drop zone again in the new theme's colours.
void PrepareScreen::themeChanged() {
  resultCard_->themeChanged();
  refresh();
}

void PrepareScreen::rebuildWith(const std::function<void()>& change) {
  if (controller_->hasEditedText() &&
      !dialogs::confirm(this, strings_->discardEditsQuestion, strings_->discardEdits, strings_->keepEdits)) {
    // The control the user touched may already show the new value while `change` never ran;
    // refreshing sets it back to what the controller holds.
    refresh();
    return;
  }
  change();
}

// Keeps the message as a function of the strings and not as finished text, so that showStatus()
// can produce it again after a language change. Only a new message scrolls the view to the line.
void PrepareScreen::setStatus(ShownText text) {
  status_ = std::move(text);
  showStatus();
  if (status_) bringIntoView(statusLine_);
}

void PrepareScreen::showStatus() {
  statusLine_->setText(status_ ? status_(*strings_) : QString());
  statusLine_->setVisible(status_ != nullptr);
}

// The first match wins, so the order is part of the meaning: work in progress hides an earlier
// result, and a password failure is named before the general unreadable case. The retry status is
// left for a notice on a file that is neither ready, locked nor unreadable.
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
  // There is no default branch, so a compiler that checks enum switches can point out a new Notice
  // that has no text here.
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
  // Focus outside this screen is none of its business and must not be pulled in later.
  if (before && !isAncestorOf(before)) before = nullptr;
  refreshUpload();
  resultCard_->refresh();
  QWidget* now = QApplication::focusWidget();
  if (before && before != now && !before->isEnabled()) {
    focusToReturn_ = before;
    focusStandIn_ = now;
  } else if (focusToReturn_ && focusToReturn_->isEnabled() && focusToReturn_->isVisible()) {
    // Both can be null when no widget took over the focus; they are then equal too, and the focus
    // returns.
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
    // The page count is known only once the document has been read; until then the row says so.
    const QString pages = c.document() ? strings_->pageCount(c.document()->pageCount) : strings_->pagesUnknown;
    fileMeta_->setText(pages + QStringLiteral(" · ") + fileStatus());
  } else {
    const ThemeColors& colors = themeColors(currentTheme());
    dropZone_->showEmpty(brandMark(56, colors.accent, colors.onAccent));
  }
  fileRow_->setVisible(hasFile);
  // The decision compares the displayed text, so statusRetry needs a wording of its own in each
  // language, distinct from the other file statuses.
  retryLoad_->setVisible(hasFile && fileStatus() == strings_->statusRetry);
  pasteToggle_->setVisible(!hasFile);
  pasteArea_->setVisible(!hasFile && pasteOpen_);
  pasteUse_->setEnabled(!isBlank(pasteText_->toPlainText()) && !c.busy());
  limitLine_->setVisible(!hasFile);

  // A file that cannot be read and left no document has nothing to apply settings to. While a load
  // is running they stay visible, even if the last attempt failed.
  const bool hideSettings = c.unreadable() && c.notice() != Notice::None && !c.document() && !c.busy();
  settings_->setVisible(hasFile && !hideSettings);
  settings_->refresh();

  const desktop::OcrState& ocr = c.ocr();
  ocrBox_->setVisible(c.busy() && ocr.active);
  if (ocr.active) {
    // The plain title is for a document recognised in full; with 3 of 10 pages to recognise the
    // title names both numbers.
    ocrTitle_->setText(ocr.toRecognise == ocr.total ? strings_->ocrStart : strings_->ocrPartial(ocr.toRecognise, ocr.total));
    // A QProgressBar with the range 0 to 0 shows an endless busy animation, so the upper end is at
    // least 1.
    ocrProgress_->setRange(0, std::max(1, ocr.toRecognise));
    ocrProgress_->setValue(std::min(ocr.done, ocr.toRecognise));
    // Names the page being worked on, not the pages finished: with 5 to recognise, 0 done reads as
    // page 1, and 5 done stays at 5 instead of going to 6.
    ocrLine_->setText(strings_->ocrProgress(std::min(ocr.done + 1, ocr.toRecognise), ocr.toRecognise) +
                      QStringLiteral(" · ") + strings_->ocrNote);
  }
  // Busy shows either this line or the OCR box, never both.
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
    // Joined as a plain list, for example "3, 7".
    for (int page : c.document()->unprocessedPages) pages << QString::number(page);
    unprocessed_->setText(strings_->unprocessedPages(pages.join(QStringLiteral(", "))));
  }
}

void PrepareScreen::saveResult() { resultCard_->saveResult(); }

void PrepareScreen::copyResult() { resultCard_->copyResult(); }

// Takes the clipboard alone as the document, without joining it to what the paste box holds. Blank
// text and a busy controller are turned away in usePastedText().
void PrepareScreen::pasteClipboard() {
  // Only into an empty section: a loaded document is replaced by choosing
  // or dropping a file, never by a stray key press.
  if (controller_->hasFile()) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard) usePastedText(clipboard->text());
}

}  // namespace tarvela::ui
