#include "ui/prepare_screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/icons.h"
#include "ui/locale_format.h"
#include "ui/map_box.h"
#include "ui/platform.h"
#include "ui/result_tile.h"
#include "ui/review_panel.h"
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

QString formatName(const Strings& s, const std::string& key) {
  if (key == "txt") return s.formats.txt;
  if (key == "pdf") return s.formats.pdf;
  return s.formats.md;
}

}  // namespace

PrepareScreen::PrepareScreen(desktop::DocumentEngine engine, Language language, desktop::SessionState* session,
                             QWidget* parent)
    : QWidget(parent), strings_(strings(language)), language_(language) {
  setObjectName(QStringLiteral("prepareScreen"));
  const std::vector<std::string> formats = engine.formats;
  controller_ = new DocumentController(std::move(engine), language, this, session);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  auto* title = makeLabel(QStringLiteral("prepareTitle"), QStringLiteral("title"), this);
  title->setText(strings_.tabPrepare);
  page->addWidget(title);
  buildUploadCard(page);

  // The output formats the engine can write, as radio buttons.
  auto* formatRow = new QHBoxLayout;
  formatRow->setSpacing(16);
  auto* formatLabel = makeLabel(QStringLiteral("formatLabel"), QStringLiteral("strong"), settings_);
  formatLabel->setText(strings_.formatLabel);
  formatLabel->setWordWrap(false);
  formatRow->addWidget(formatLabel);
  formatGroup_ = new QButtonGroup(this);
  for (const std::string& key : formats) {
    auto* radio = new QRadioButton(formatName(strings_, key), settings_);
    radio->setObjectName(QStringLiteral("format-") + QString::fromStdString(key));
    radio->setProperty("format", QString::fromStdString(key));
    radio->setChecked(key == "md");
    formatGroup_->addButton(radio);
    formatRow->addWidget(radio);
  }
  formatRow->addStretch(1);
  auto* formatBox = new QWidget(settings_);
  formatBox->setObjectName(QStringLiteral("formatGroup"));
  formatBox->setAccessibleName(strings_.formatLabel);
  formatBox->setLayout(formatRow);
  formatRow->setContentsMargins(0, 0, 0, 0);
  static_cast<QVBoxLayout*>(settings_->layout())->insertWidget(1, formatBox);
  connect(formatGroup_, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* button) { controller_->setFormat(button->property("format").toString()); });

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
                setStatus(strings_.mapSaved);
                break;
              case desktop::MapSave::Failed:
                setStatus(failure);
                break;
              case desktop::MapSave::WriteFailed:
                setStatus(strings_.saveFailed);
                break;
            }
          });
  refresh();
}

void PrepareScreen::buildUploadCard(QVBoxLayout* page) {
  QFrame* card = makeCard(QStringLiteral("uploadCard"), this);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(14);

  dropZone_ = new DropZone(strings_, card);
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
  auto* remove = makeButton(QStringLiteral("removeFile"), QStringLiteral("×"), QStringLiteral("icon"), fileRow_);
  remove->setAccessibleName(strings_.removeFile);
  remove->setToolTip(strings_.removeFile);
  connect(remove, &QPushButton::clicked, this, [this] { controller_->reset(); });
  row->addWidget(fileName_);
  row->addWidget(fileMeta_, 1);
  row->addWidget(remove);
  layout->addWidget(fileRow_);

  // The paste box.
  pasteToggle_ = makeButton(QStringLiteral("pasteToggle"), strings_.pasteLabel, QStringLiteral("link"), card);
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
  pasteText_->setPlaceholderText(strings_.pastePlaceholder);
  pasteText_->setAccessibleName(strings_.pasteName);
  pasteText_->setFixedHeight(pasteText_->fontMetrics().lineSpacing() * 6 + 20);
  pasteUse_ = makeButton(QStringLiteral("pasteUse"), strings_.pasteUse, QStringLiteral("primary"), pasteArea_);
  connect(pasteText_, &QPlainTextEdit::textChanged, this, &PrepareScreen::refresh);
  connect(pasteUse_, &QPushButton::clicked, this, [this] { usePastedText(pasteText_->toPlainText()); });
  pasteLayout->addWidget(pasteText_);
  pasteLayout->addWidget(pasteUse_, 0, Qt::AlignRight);
  layout->addWidget(pasteArea_);

  limitLine_ = makeLabel(QStringLiteral("limitLine"), QStringLiteral("muted"), card);
  limitLine_->setText(strings_.limitLine(desktop::kMaxPages));
  layout->addWidget(limitLine_);

  // The settings.
  settings_ = new QWidget(card);
  settings_->setObjectName(QStringLiteral("settings"));
  auto* settings = new QVBoxLayout(settings_);
  settings->setContentsMargins(0, 4, 0, 0);
  settings->setSpacing(12);
  auto* switches = new QHBoxLayout;
  switches->setSpacing(28);
  protectSwitch_ = new QCheckBox(strings_.protect, settings_);
  protectSwitch_->setObjectName(QStringLiteral("protectSwitch"));
  protectSwitch_->setProperty("role", QStringLiteral("switch"));
  protectSwitch_->setAccessibleName(strings_.protect);
  connect(protectSwitch_, &QCheckBox::clicked, this, [this](bool on) { controller_->setProtect(on); });
  reduceSwitch_ = new QCheckBox(strings_.reduce, settings_);
  reduceSwitch_->setObjectName(QStringLiteral("reduceSwitch"));
  reduceSwitch_->setProperty("role", QStringLiteral("switch"));
  reduceSwitch_->setAccessibleName(strings_.reduce);
  connect(reduceSwitch_, &QCheckBox::clicked, this, [this](bool on) { controller_->setReduce(on); });
  switches->addWidget(protectSwitch_);
  switches->addWidget(reduceSwitch_);
  switches->addStretch(1);
  settings->addLayout(switches);

  modeRow_ = new QWidget(settings_);
  auto* modeLayout = new QHBoxLayout(modeRow_);
  modeLayout->setContentsMargins(0, 0, 0, 0);
  modeLayout->setSpacing(10);
  auto* modeLabel = makeLabel(QStringLiteral("modeLabel"), QStringLiteral("strong"), modeRow_);
  modeLabel->setText(strings_.modeLabel);
  modeLabel->setWordWrap(false);
  modeSelect_ = new QComboBox(modeRow_);
  modeSelect_->setObjectName(QStringLiteral("modeSelect"));
  modeSelect_->setAccessibleName(strings_.modeLabel);
  modeSelect_->addItem(strings_.modes.snella, QStringLiteral("snella"));
  modeSelect_->addItem(strings_.modes.fedele, QStringLiteral("fedele"));
  modeSelect_->addItem(strings_.modes.domanda, QStringLiteral("domanda"));
  connect(modeSelect_, &QComboBox::activated, this,
          [this](int index) { controller_->setMode(modeSelect_->itemData(index).toString()); });
  auto* splitLabel = makeLabel(QStringLiteral("splitLabel"), QStringLiteral("strong"), modeRow_);
  splitLabel->setText(strings_.split);
  splitLabel->setWordWrap(false);
  splitSelect_ = new QComboBox(modeRow_);
  splitSelect_->setObjectName(QStringLiteral("splitSelect"));
  splitSelect_->setAccessibleName(strings_.split);
  const qint64 limits[] = {0, 50000, 100000, 180000};
  for (int i = 0; i < 4; ++i) splitSelect_->addItem(strings_.limits.value(i), limits[i]);
  connect(splitSelect_, &QComboBox::activated, this,
          [this](int index) { controller_->setSplitLimit(splitSelect_->itemData(index).toLongLong()); });
  modeLayout->addWidget(modeLabel);
  modeLayout->addWidget(modeSelect_);
  modeLayout->addSpacing(18);
  modeLayout->addWidget(splitLabel);
  modeLayout->addWidget(splitSelect_);
  modeLayout->addStretch(1);
  settings->addWidget(modeRow_);

  questionRow_ = new QWidget(settings_);
  auto* questionLayout = new QHBoxLayout(questionRow_);
  questionLayout->setContentsMargins(0, 0, 0, 0);
  questionField_ = new QLineEdit(questionRow_);
  questionField_->setObjectName(QStringLiteral("questionField"));
  questionField_->setPlaceholderText(strings_.questionPlaceholder);
  questionField_->setAccessibleName(strings_.questionLabel);
  questionApply_ = makeButton(QStringLiteral("questionApply"), strings_.questionApply, QStringLiteral("primary"),
                              questionRow_);
  connect(questionField_, &QLineEdit::textEdited, this,
          [this](const QString& text) { controller_->setQuestion(text); });
  auto apply = [this] {
    if (!isBlank(questionField_->text()) && !controller_->busy()) controller_->applyQuestion();
  };
  connect(questionField_, &QLineEdit::returnPressed, this, apply);
  connect(questionApply_, &QPushButton::clicked, this, apply);
  questionLayout->addWidget(questionField_, 1);
  questionLayout->addWidget(questionApply_);
  settings->addWidget(questionRow_);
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
  auto* cancel = makeButton(QStringLiteral("ocrCancel"), strings_.ocrCancel, QString(), ocrBox_);
  connect(cancel, &QPushButton::clicked, this, [this] { controller_->cancelOcr(); });
  ocrFoot->addWidget(ocrLine_, 1);
  ocrFoot->addWidget(cancel, 0, Qt::AlignTop);
  ocr->addWidget(ocrTitle_);
  ocr->addWidget(ocrProgress_);
  ocr->addLayout(ocrFoot);
  layout->addWidget(ocrBox_);

  working_ = makeLabel(QStringLiteral("working"), QStringLiteral("muted"), card);
  working_->setText(strings_.working);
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
  reviewNotice_ = makeLabel(QStringLiteral("reviewNotice"), QStringLiteral("info"), resultCard_);
  conversionStatus_ = makeLabel(QStringLiteral("conversionStatus"), QStringLiteral("muted"), resultCard_);
  conversionError_ = makeLabel(QStringLiteral("conversionError"), QStringLiteral("alert"), resultCard_);
  review_ = new ReviewPanel(strings_, resultCard_);
  connect(review_, &ReviewPanel::editing, controller_, &DocumentController::beginEdit);
  connect(review_, &ReviewPanel::edited, controller_, &DocumentController::editOutput);
  connect(review_, &ReviewPanel::toggleRequested, this, [this](const QString& value, const QString& text) {
    setStatus(QString());
    controller_->toggleValue(value, text);
  });
  connect(review_, &ReviewPanel::addRequested, this,
          [this](const QString& value, const QString& category, const QString& text) {
            setStatus(QString());
            controller_->addValue(value, category, text);
          });
  connect(review_, &ReviewPanel::refused, this, &PrepareScreen::setStatus);
  placeholdersAlert_ = makeLabel(QStringLiteral("placeholdersAlert"), QStringLiteral("alert"), resultCard_);
  placeholdersAlert_->setText(strings_.placeholdersChanged);
  layout->addWidget(summary_);
  layout->addWidget(reviewNotice_);
  layout->addWidget(conversionStatus_);
  layout->addWidget(conversionError_);
  layout->addWidget(review_, 1);
  layout->addWidget(placeholdersAlert_);

  // The primary action on its own row, the other actions below it, so the
  // card stays within narrow windows.
  auto* actions = new QVBoxLayout;
  actions->setSpacing(10);
  copyButton_ = makeButton(QStringLiteral("copyText"), strings_.copyText, QStringLiteral("primary"), resultCard_);
  connect(copyButton_, &QPushButton::clicked, this, &PrepareScreen::copyResult);
  protectBackOn_ = new QCheckBox(strings_.protectBackOn, resultCard_);
  protectBackOn_->setObjectName(QStringLiteral("protectBackOn"));
  protectBackOn_->setProperty("role", QStringLiteral("switch"));
  protectBackOn_->setAccessibleName(strings_.protectBackOn);
  connect(protectBackOn_, &QCheckBox::clicked, this, [this] {
    protectBackOn_->setChecked(false);
    controller_->setProtect(true);
  });
  auto* other = new QWidget(resultCard_);
  other->setObjectName(QStringLiteral("otherActions"));
  other->setAccessibleName(strings_.otherActions);
  auto* otherLayout = new QHBoxLayout(other);
  otherLayout->setContentsMargins(0, 0, 0, 0);
  otherLayout->setSpacing(8);
  downloadButton_ = makeButton(QStringLiteral("download"), strings_.download, QString(), other);
  sendChatGPT_ = makeButton(QStringLiteral("sendChatGPT"), strings_.sendChatGPT, QString(), other);
  sendClaude_ = makeButton(QStringLiteral("sendClaude"), strings_.sendClaude, QString(), other);
  auto* newFile = makeButton(QStringLiteral("newFile"), strings_.newFile, QString(), other);
  connect(downloadButton_, &QPushButton::clicked, this, &PrepareScreen::downloadAll);
  connect(sendChatGPT_, &QPushButton::clicked, this,
          [this] { sendTo(QStringLiteral("ChatGPT"), kChatGptAddress); });
  connect(sendClaude_, &QPushButton::clicked, this, [this] { sendTo(QStringLiteral("Claude"), kClaudeAddress); });
  connect(newFile, &QPushButton::clicked, this, [this] {
    controller_->reset();
    chooseFiles();
  });
  otherLayout->addWidget(downloadButton_);
  otherLayout->addWidget(sendChatGPT_);
  otherLayout->addWidget(sendClaude_);
  otherLayout->addWidget(newFile);
  otherLayout->addStretch(1);
  auto* primaryRow = new QHBoxLayout;
  primaryRow->setSpacing(18);
  primaryRow->addWidget(copyButton_);
  primaryRow->addWidget(protectBackOn_);
  primaryRow->addStretch(1);
  actions->addLayout(primaryRow);
  actions->addWidget(other);
  layout->addLayout(actions);

  tiles_ = new QWidget(resultCard_);
  tiles_->setObjectName(QStringLiteral("tiles"));
  tilesLayout_ = new QVBoxLayout(tiles_);
  tilesLayout_->setContentsMargins(0, 4, 0, 0);
  tilesLayout_->setSpacing(8);
  layout->addWidget(tiles_);

  receiptButton_ = makeButton(QStringLiteral("receipt"), strings_.receipt, QString(), resultCard_);
  connect(receiptButton_, &QPushButton::clicked, this, &PrepareScreen::saveReceipt);
  layout->addWidget(receiptButton_, 0, Qt::AlignLeft);
  mapBox_ = new MapBox(strings_, resultCard_);
  connect(mapBox_, &MapBox::saveRequested, this, &PrepareScreen::saveMap);
  connect(mapBox_, &MapBox::refused, this, &PrepareScreen::setStatus);
  layout->addWidget(mapBox_);

  page->addWidget(resultCard_);
  // The outcome of the last action (copy, send, drag, save, a refused drop).
  statusLine_ = makeLabel(QStringLiteral("statusLine"), QStringLiteral("status"), this);
  statusLine_->hide();
  page->addWidget(statusLine_);
}

void PrepareScreen::openPaths(const QStringList& paths) {
  QStringList files;
  bool folder = false;
  for (const QString& path : paths) {
    if (QFileInfo(path).isDir()) {
      folder = true;
    } else {
      files << path;
    }
  }
  if (files.isEmpty()) {
    if (folder) setStatus(strings_.errFolder);
    return;
  }
  setStatus(files.size() > 1 ? strings_.severalFiles(QFileInfo(files.first()).fileName()) : QString());
  controller_->loadFile(files.first());
}

void PrepareScreen::chooseFiles() {
  const QStringList files = dialogs::openFiles(
      this, strings_.chooseFiles, QStringLiteral("PDF, DOCX, TXT, MD (*.pdf *.docx *.txt *.md *.markdown)"));
  if (!files.isEmpty()) openPaths(files);
}

void PrepareScreen::usePastedText(const QString& text) {
  if (isBlank(text) || controller_->busy()) return;
  pasteOpen_ = false;
  {
    const QSignalBlocker block(pasteText_);
    pasteText_->clear();
  }
  setStatus(QString());
  controller_->loadText(text);
}

void PrepareScreen::themeChanged() {
  review_->themeChanged();
  refresh();
}

void PrepareScreen::setStatus(const QString& text) {
  statusLine_->setText(text);
  statusLine_->setVisible(!text.isEmpty());
}

QString PrepareScreen::fileStatus() const {
  const DocumentController& c = *controller_;
  if (c.busy()) return strings_.statusProcessing;
  if (c.hasResult()) return strings_.statusReady;
  if (c.passwordFailure()) return strings_.statusPassword;
  if (c.unreadable()) return c.notice() == Notice::NoText ? strings_.errNoText : strings_.statusUnprocessable;
  if (c.notice() != Notice::None) return strings_.statusRetry;
  return strings_.statusQueued;
}

QString PrepareScreen::noticeText() const {
  const DocumentController& c = *controller_;
  switch (c.notice()) {
    case Notice::None: return {};
    case Notice::Failure: return c.failureText();
    case Notice::NoText: return strings_.errNoText;
    case Notice::NoTextAfterOcr: return strings_.errNoTextOcr;
    case Notice::OcrCancelled: return strings_.ocrCancelled;
    case Notice::OcrFailed: return strings_.errOcrFailed;
    case Notice::TooManyPages: return strings_.errTooManyPages(c.noticePages());
    case Notice::UnreadableFile: return strings_.errUnreadableFile;
    case Notice::NotFound: return strings_.errNotFound(c.noticeValue());
  }
  return {};
}

void PrepareScreen::refresh() {
  refreshUpload();
  refreshResult();
}

void PrepareScreen::refreshUpload() {
  const DocumentController& c = *controller_;
  const bool hasFile = c.hasFile();
  if (hasFile) {
    dropZone_->showFile(c.file().fileName, formatFileSize(c.file().size) + strings_.dropChange);
    fileName_->setText(c.file().fileName);
    const QString pages = c.document() ? strings_.pageCount(c.document()->pageCount) : strings_.pagesUnknown;
    fileMeta_->setText(pages + QStringLiteral(" · ") + fileStatus());
  } else {
    const ThemeColors& colors = themeColors(currentTheme());
    dropZone_->showEmpty(brandMark(56, colors.accent, colors.onAccent));
  }
  fileRow_->setVisible(hasFile);
  pasteToggle_->setVisible(!hasFile);
  pasteArea_->setVisible(!hasFile && pasteOpen_);
  pasteUse_->setEnabled(!isBlank(pasteText_->toPlainText()) && !c.busy());
  limitLine_->setVisible(!hasFile);

  const bool hideSettings = c.unreadable() && c.notice() != Notice::None && !c.document() && !c.busy();
  settings_->setVisible(hasFile && !hideSettings);
  reduceSwitch_->setChecked(c.reduce());
  protectSwitch_->setChecked(c.protect());
  protectSwitch_->setEnabled(!c.busy());
  modeRow_->setVisible(true);
  modeSelect_->setVisible(c.reduce());
  modeSelect_->setEnabled(!c.busy());
  modeSelect_->setCurrentIndex(std::max(0, modeSelect_->findData(c.mode())));
  splitSelect_->setCurrentIndex(std::max(0, splitSelect_->findData(c.splitLimit())));
  modeRow_->findChild<QLabel*>(QStringLiteral("modeLabel"))->setVisible(c.reduce());
  questionRow_->setVisible(c.reduce() && c.mode() == QLatin1String("domanda"));
  questionApply_->setEnabled(!isBlank(questionField_->text()) && !c.busy());
  for (QAbstractButton* radio : formatGroup_->buttons()) {
    radio->setChecked(radio->property("format").toString() == c.format());
  }

  const desktop::OcrState& ocr = c.ocr();
  ocrBox_->setVisible(c.busy() && ocr.active);
  if (ocr.active) {
    ocrTitle_->setText(ocr.toRecognise == ocr.total ? strings_.ocrStart : strings_.ocrPartial(ocr.toRecognise, ocr.total));
    ocrProgress_->setRange(0, std::max(1, ocr.toRecognise));
    ocrProgress_->setValue(std::min(ocr.done, ocr.toRecognise));
    ocrLine_->setText(strings_.ocrProgress(std::min(ocr.done + 1, ocr.toRecognise), ocr.toRecognise) +
                      QStringLiteral(" · ") + strings_.ocrNote);
  }
  working_->setVisible(c.busy() && !ocr.active);
  const bool ocrDone = !c.busy() && c.document() && c.document()->ocrPages > 0;
  ocrDone_->setVisible(ocrDone);
  if (ocrDone) ocrDone_->setText(strings_.ocrDone(c.document()->ocrPages));
  const QString notice = noticeText();
  alert_->setText(notice);
  alert_->setVisible(!notice.isEmpty());

  const bool unprocessed = c.document() && !c.document()->unprocessedPages.empty();
  unprocessed_->setVisible(unprocessed);
  if (unprocessed) {
    QStringList pages;
    for (int page : c.document()->unprocessedPages) pages << QString::number(page);
    unprocessed_->setText(strings_.unprocessedPages(pages.join(QStringLiteral(", "))));
  }
}

void PrepareScreen::refreshResult() {
  const DocumentController& c = *controller_;
  // While a review action rebuilds the result, the old one stays on screen
  // (read-only) so the view does not jump.
  const bool rebuilding = !c.hasResult() && c.busy() && c.document() && c.resultSerial() > 0 &&
                          review_->property("file").toULongLong() == c.file().id;
  resultCard_->setVisible(c.hasResult() || rebuilding);
  review_->setEditable(c.hasResult() && !c.busy());
  const bool enabled = c.outputsEnabled();
  copyButton_->setEnabled(enabled);
  copyButton_->setText(c.protect() ? strings_.copyText : strings_.copyUnprotected);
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
  if (c.savedPct() >= 0.05) summary += formatNumber(c.savedPct(), language_) + strings_.lessForAi;
  const int pages = c.document() ? c.document()->pageCount : 1;
  summary += QString::number(pages) + QLatin1Char(' ') + strings_.pagesWord(pages) + QStringLiteral(" · ") +
             strings_.coveredItems(c.result().coveredItems);
  summary_->setText(summary);
  reviewNotice_->setText(c.reviewNeeded() ? strings_.reviewNeeded : strings_.noDataFound);

  conversionStatus_->setVisible(c.converting());
  if (c.converting()) {
    conversionStatus_->setText(c.splitPercent() >= 0 ? strings_.splitting(c.splitPercent()) : strings_.converting);
  }
  if (c.savingMap()) {
    conversionStatus_->setVisible(true);
    conversionStatus_->setText(strings_.mapSaving);
  }
  const QString conversionError = c.exportBlocked() ? strings_.exportBlocked : c.conversionError();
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
    auto* tile = new ResultTile(file, strings_, tiles_);
    tile->setObjectName(QStringLiteral("tile-%1").arg(i + 1));
    tile->setReleaseGuard([this, i] { return committed(controller_->commitPart(i)); });
    connect(tile, &ResultTile::saveRequested, this, [this, file, i] {
      saveOne(file, [this, i] { return committed(controller_->commitPart(i)); });
    });
    connect(tile, &ResultTile::dragStarting, this, [this] { setStatus(strings_.leaves); });
    connect(tile, &ResultTile::dragFinished, this,
            [this](bool delivered) { setStatus(delivered ? strings_.dropDelivered : strings_.dropNotDelivered); });
    tilesLayout_->addWidget(tile);
  }
}

void PrepareScreen::copyResult() {
  if (!committed(controller_->commitWhole())) return;
  setStatus(platform::copyText(controller_->joinedText()) ? strings_.copied + strings_.leaves : strings_.copyFailed);
}

void PrepareScreen::sendTo(const QString& assistant, const QUrl& address) {
  if (!committed(controller_->commitWhole())) return;
  if (!platform::copyText(controller_->joinedText())) {
    setStatus(strings_.copyFailed);
    return;
  }
  platform::openUrl(address);
  setStatus(strings_.sendCopiedOpen(assistant));
}

void PrepareScreen::saveOne(const desktop::OutputFile& file, const std::function<bool()>& commit) {
  // The version is committed once the user has chosen where it goes, just
  // before it is written: a cancelled dialog releases nothing.
  const QString path = dialogs::saveFile(this, file.name);
  if (path.isEmpty() || !commit()) return;
  setStatus(platform::writeFile(path, file.bytes) ? strings_.saved(QFileInfo(path).fileName()) : strings_.saveFailed);
}

void PrepareScreen::downloadAll() {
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
      setStatus(strings_.saveFailed);
      return;
    }
    written << name;
  }
  setStatus(strings_.saved(written.join(QStringLiteral(", "))));
}

bool PrepareScreen::committed(desktop::Commit outcome) {
  switch (outcome) {
    case desktop::Commit::Done: return true;
    case desktop::Commit::HistoryFull: setStatus(strings_.historyFull); return false;
    case desktop::Commit::Blocked: setStatus(strings_.exportBlocked); return false;
    case desktop::Commit::NotReady: return false;
  }
  return false;
}

void PrepareScreen::refreshReview() {
  const DocumentController& c = *controller_;
  if (!c.hasResult()) return;
  // The Session map describes the result just built (no copy needed).
  review_->setContext(c.protect() ? controller_->session().map() : nullptr, c.protect(), c.review().reviewValues());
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
    setStatus(strings_.saveFailed);
    return;
  }
  if (!platform::writeFile(markdownPath, controller_->receiptMarkdown())) {
    if (!jsonExisted) QFile::remove(jsonPath);
    setStatus(strings_.saveFailed);
    return;
  }
  setStatus(strings_.saved(QFileInfo(markdownPath).fileName() + QStringLiteral(", ") + QFileInfo(jsonPath).fileName()));
}

void PrepareScreen::saveMap(const QString& passphrase) {
  if (!controller_->outputsEnabled() || controller_->savingMap()) return;
  const QString path = dialogs::saveFile(this, controller_->mapFileName());
  if (path.isEmpty()) return;
  setStatus(QString());
  controller_->saveMap(passphrase, path);
}

}  // namespace tarvela::ui
