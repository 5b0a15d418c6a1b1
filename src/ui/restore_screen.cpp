/*
 * Shows the way from a reply with placeholders back to the restored text, leaving the work to the
 * RestoreController. The reply comes in by typing, dropping or opening a file; the map comes from
 * the session or from a map file with its passphrase. Edits go to the controller, whose changed
 * signal runs refresh() for the input card and, through it, refreshResult() for the result card.
 * The latter rebuilds only when the result's serial number has moved on. Fixed texts are
 * registered with translations_ as small setters, so that setLanguage() can run them again.
 */
#include "ui/restore_screen.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/desktop/qt_text.h"
#include "ui/dialogs.h"
#include "ui/locale_format.h"
#include "ui/platform.h"
#include "ui/result_tile.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

using desktop::RestoreController;

namespace {

using desktop::toQString;

QString joined(const std::vector<std::u16string>& texts) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(texts.size()));
  for (const auto& text : texts) list << toQString(text);
  return list.join(QStringLiteral(", "));
}

// Keeps only addresses of local files, in the order of the drag. An empty list tells the drop
// handlers to look for text instead.
QStringList localPaths(const QMimeData* mime) {
  QStringList paths;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace

// The reply area: grows with its text (from 160 pixels to a bound, then
// scrolls) and hands dropped files and dropped text to the screen, which
// makes them the reply as a whole.
class ReplyEdit : public QPlainTextEdit {
 public:
  // The restored text below uses the same two bounds, so both areas keep to the same range of
  // heights.
  static constexpr int kMinHeight = 160;
  static constexpr int kMaxHeight = 480;

  explicit ReplyEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("replyEdit"));
    setTabChangesFocus(true);
    setFixedHeight(kMinHeight);
    // Covers typing as well as text set by the program; resizeEvent() covers the other cause, a
    // new width.
    connect(document(), &QTextDocument::contentsChanged, this, &ReplyEdit::fit);
  }

  std::function<void(const QStringList&)> onFiles;
  std::function<void(const QString&)> onText;

 protected:
  // Another width wraps the lines differently, which changes their number and so the height
  // needed.
  void resizeEvent(QResizeEvent* event) override {
    QPlainTextEdit::resizeEvent(event);
    fit();
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  // Files are looked at first, because a drag from a file manager often carries the paths as text
  // as well. The base class is not called: it would insert the content at the drop position
  // instead of making it the whole reply.
  void dropEvent(QDropEvent* event) override {
    const QStringList paths = localPaths(event->mimeData());
    if (!paths.isEmpty()) {
      if (onFiles) onFiles(paths);
    } else if (event->mimeData()->hasText()) {
      if (onText) onText(event->mimeData()->text());
    }
    event->acceptProposedAction();
  }

 private:
  void fit() {
    // The plain-text layout measures its document in lines.
    const qreal lines = document()->documentLayout()->documentSize().height();
    // Line count times line spacing, plus the document margin and the frame on both sides and 2
    // pixels to spare. With 20 lines of 16 pixels, margin 4 and frame 1 this is 320 + 8 + 2 + 2 =
    // 332. Five lines come to 92 and are raised to 160; forty come to 652 and are cut to 480, from
    // where the area scrolls.
    const int content = static_cast<int>(lines * fontMetrics().lineSpacing() + 2 * document()->documentMargin()) +
                        2 * frameWidth() + 2;
    const int height = std::clamp(content, kMinHeight, kMaxHeight);
    // Setting the height causes a resize event that calls fit() again; the comparison ends that
    // round.
    if (height != this->height()) setFixedHeight(height);
  }
};

// Marks the placeholder-like texts left in the restored text. Spans are
// positions in the whole text; each block looks up only its own.
class SpanHighlighter : public QSyntaxHighlighter {
 public:
  explicit SpanHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

  // REQUIRES: spans in ascending order without overlap, since highlightBlock() searches them by
  // their end. Neither setter highlights anything again by itself, so the text has to be set
  // afterwards.
  void setSpans(std::vector<mask::TextRange> spans) { spans_ = std::move(spans); }
  // Hides the base class's setFormat() overloads, which is why highlightBlock() calls that one by
  // its qualified name.
  void setFormat(const QTextCharFormat& format) { format_ = format; }

 protected:
  // Qt calls this for one block at a time with positions that start at 0, while the spans count
  // from the start of the text. Each span is cut to the block and then shifted by the block's
  // start. For a block from 10 to 15 and a span from 8 to 12, the part from 10 to 12 remains,
  // marked as position 0, length 2.
  void highlightBlock(const QString& text) override {
    if (spans_.empty()) return;
    const auto blockStart = static_cast<size_t>(currentBlock().position());
    const size_t blockEnd = blockStart + static_cast<size_t>(text.size());
    // Finds the first span that ends after the block's start. One that ends exactly there, such as
    // 4 to 10 for a block at 10, belongs wholly to earlier text and is skipped.
    auto it = std::lower_bound(spans_.begin(), spans_.end(), blockStart,
                               [](const mask::TextRange& span, size_t at) { return span.end <= at; });
    for (; it != spans_.end() && it->start < blockEnd; ++it) {
      const size_t from = std::max(it->start, blockStart);
      const size_t to = std::min(it->end, blockEnd);
      QSyntaxHighlighter::setFormat(static_cast<int>(from - blockStart), static_cast<int>(to - from), format_);
    }
  }

 private:
  std::vector<mask::TextRange> spans_;
  QTextCharFormat format_;
};

// `session` may be null; sessionChanged() then reports no map. The controller is a child of the
// screen and goes with it.
RestoreScreen::RestoreScreen(Language language, const desktop::SessionState* session, QWidget* parent)
    : QWidget(parent), language_(language), strings_(&strings(language)), session_(session),
      controller_(new RestoreController(language, this)) {
  setObjectName(QStringLiteral("restoreScreen"));
  // Drops are taken anywhere on the screen, not only on the reply area, which has handlers of its
  // own.
  setAcceptDrops(true);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  auto* title = new QLabel(this);
  title->setProperty("role", QStringLiteral("title"));
  translations_.add(*strings_, [title](const Strings& s) { title->setText(s.tabRestore); });
  page->addWidget(title);
  buildInputCard(page);
  buildResultCard(page);
  page->addStretch(1);

  connect(controller_, &RestoreController::changed, this, &RestoreScreen::refresh);
  connect(controller_, &RestoreController::replyLoaded, this, [this](const QString& text) {
    // Setting equal text again would still move the cursor to the start, clear the undo history
    // and emit textChanged.
    if (reply_->toPlainText() != text) reply_->setPlainText(text);
  });
  // The controller gets the session's map before the first refresh(), which reads from it whether
  // the current map can be offered.
  sessionChanged();
  refresh();
}

// Creates the input widgets from top to bottom and connects them. Texts that depend on the
// controller's state, such as the messages and the document line, stay empty until refresh().
void RestoreScreen::buildInputCard(QVBoxLayout* page) {
  const Strings& now = *strings_;
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("replyCard"));
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 18, 20, 18);
  layout->setSpacing(12);

  reading_ = makeLabel(QStringLiteral("readingStatus"), QStringLiteral("muted"), card);
  translations_.add(now, [this](const Strings& s) { reading_->setText(s.restoreReading); });
  blocked_ = makeLabel(QStringLiteral("blockedMessage"), QStringLiteral("alert"), card);
  noMap_ = makeLabel(QStringLiteral("noMapBanner"), QStringLiteral("warning"), card);
  translations_.add(now, [this](const Strings& s) { noMap_->setText(s.noMap); });
  layout->addWidget(reading_);
  layout->addWidget(blocked_);
  layout->addWidget(noMap_);

  reply_ = new ReplyEdit(card);
  translations_.add(now, [this](const Strings& s) {
    reply_->setPlaceholderText(s.replyPlaceholder);
    reply_->setAccessibleName(s.replyLabel);
  });
  // Dropped content goes through the controller and not straight into the area; a loaded reply
  // comes back by replyLoaded.
  reply_->onFiles = [this](const QStringList& paths) { openPaths(paths); };
  reply_->onText = [this](const QString& text) { controller_->useDroppedText(text); };
  // Runs for typed text and also for text placed by replyLoaded, so the controller sees the area's
  // content in both cases.
  connect(reply_, &QPlainTextEdit::textChanged, this, [this] { controller_->editReply(reply_->toPlainText()); });
  layout->addWidget(reply_);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  auto* upload = makeButton(QStringLiteral("uploadReply"), QString(), QStringLiteral("link"), card);
  translations_.add(now, [upload](const Strings& s) {
    upload->setText(s.uploadReply);
    upload->setAccessibleName(s.replyFileName);
  });
  connect(upload, &QPushButton::clicked, this, &RestoreScreen::chooseReply);
  row->addWidget(upload);
  row->addStretch(1);
  auto* formatLabel = new QLabel(card);
  format_ = new QComboBox(card);
  format_->setObjectName(QStringLiteral("restoreFormat"));
  formatLabel->setBuddy(format_);
  // The codes are item data and stay the same in each language; only the shown names change. Their
  // order and number must match names[] below, which is read by item index.
  for (const char* format : {"original", "md", "txt", "pdf", "docx"}) format_->addItem(QString(), QString::fromLatin1(format));
  translations_.add(now, [this, formatLabel](const Strings& s) {
    formatLabel->setText(s.restoreFormat);
    format_->setAccessibleName(s.restoreFormat);
    const QString names[] = {s.restoreFormats.original, s.restoreFormats.md, s.restoreFormats.txt,
                             s.restoreFormats.pdf, s.restoreFormats.docx};
    for (int i = 0; i < format_->count(); ++i) format_->setItemText(i, names[i]);
  });
  // Connected after the items are added: the first addItem() already moves the index from -1 to 0
  // and would otherwise report a choice nobody made.
  connect(format_, &QComboBox::currentIndexChanged, this,
          [this] { controller_->setFormat(format_->currentData().toString()); });
  row->addWidget(formatLabel);
  row->addWidget(format_);
  layout->addLayout(row);

  document_ = new QFrame(card);
  document_->setObjectName(QStringLiteral("documentBox"));
  document_->setProperty("role", QStringLiteral("inset"));
  auto* documentLayout = new QVBoxLayout(document_);
  documentLayout->setContentsMargins(12, 8, 12, 8);
  documentLayout->setSpacing(2);
  documentHeading_ = makeLabel(QStringLiteral("documentHeading"), QStringLiteral("strong"), document_);
  documentLine_ = makeLabel(QStringLiteral("documentLine"), QString(), document_);
  documentLayout->addWidget(documentHeading_);
  documentLayout->addWidget(documentLine_);
  layout->addWidget(document_);

  useCurrentMap_ = new QCheckBox(card);
  translations_.add(now, [this](const Strings& s) { useCurrentMap_->setText(s.useSession); });
  useCurrentMap_->setObjectName(QStringLiteral("useCurrentMap"));
  connect(useCurrentMap_, &QCheckBox::toggled, this, [this](bool on) { controller_->setUseCurrentMap(on); });
  layout->addWidget(useCurrentMap_);

  mapControls_ = new QFrame(card);
  mapControls_->setObjectName(QStringLiteral("mapControls"));
  auto* mapLayout = new QVBoxLayout(mapControls_);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  mapLayout->setSpacing(8);
  auto* mapRow = new QHBoxLayout;
  loadMap_ = makeButton(QStringLiteral("loadMapFile"), QString(), QString(), mapControls_);
  translations_.add(now, [this](const Strings& s) { setButtonText(loadMap_, s.mapFile); });
  connect(loadMap_, &QPushButton::clicked, this, &RestoreScreen::chooseMap);
  mapName_ = makeLabel(QStringLiteral("mapFileName"), QStringLiteral("muted"), mapControls_);
  mapRow->addWidget(loadMap_);
  mapRow->addWidget(mapName_, 1);
  mapLayout->addLayout(mapRow);
  mapError_ = makeLabel(QStringLiteral("mapError"), QStringLiteral("alert"), mapControls_);
  mapLayout->addWidget(mapError_);
  passphrase_ = new QLineEdit(mapControls_);
  passphrase_->setObjectName(QStringLiteral("restorePassphrase"));
  passphrase_->setEchoMode(QLineEdit::Password);
  translations_.add(now, [this](const Strings& s) {
    passphrase_->setPlaceholderText(s.passShort);
    passphrase_->setAccessibleName(s.passShort);
  });
  passphrase_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  // The controller hears only whether there is a passphrase. The text itself stays in the field
  // until a restore is started.
  connect(passphrase_, &QLineEdit::textChanged, this,
          [this](const QString& text) { controller_->passphraseEdited(!text.isEmpty()); });
  connect(passphrase_, &QLineEdit::returnPressed, this, [this] {
    // The Return key works even while the button is disabled, so the condition that refresh()
    // applies to the button is checked here.
    if (controller_->canRestore()) controller_->restore(passphrase_->text());
  });
  mapLayout->addWidget(passphrase_);
  layout->addWidget(mapControls_);

  restoreButton_ = makeButton(QStringLiteral("restoreButton"), QString(), QStringLiteral("primary"), card);
  translations_.add(now, [this](const Strings& s) { setButtonText(restoreButton_, s.restore); });
  connect(restoreButton_, &QPushButton::clicked, this, [this] { controller_->restore(passphrase_->text()); });
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(restoreButton_);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);
  error_ = makeLabel(QStringLiteral("restoreError"), QStringLiteral("alert"), card);
  layout->addWidget(error_);
  page->addWidget(card);
}

// Builds the result card once; what changes with a result is filled in by refreshResult(). The
// holder for the tile keeps its place in the layout while tiles come and go inside it.
void RestoreScreen::buildResultCard(QVBoxLayout* page) {
  const Strings& now = *strings_;
  resultCard_ = new QFrame(this);
  resultCard_->setObjectName(QStringLiteral("restoreResult"));
  resultCard_->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(resultCard_);
  layout->setContentsMargins(20, 18, 20, 18);
  layout->setSpacing(12);
  auto* hint = makeLabel(QStringLiteral("restoreHint"), QStringLiteral("muted"), resultCard_);
  uncertain_ = makeLabel(QStringLiteral("uncertainAlert"), QStringLiteral("warning"), resultCard_);
  translations_.add(now, [this, hint](const Strings& s) {
    hint->setText(s.restoreHint);
    uncertain_->setText(s.restoreUncertain);
  });
  altered_ = makeLabel(QStringLiteral("alteredAlert"), QStringLiteral("warning"), resultCard_);
  summary_ = makeLabel(QStringLiteral("restoredSummary"), QStringLiteral("summary"), resultCard_);
  layout->addWidget(hint);
  layout->addWidget(uncertain_);
  layout->addWidget(altered_);
  layout->addWidget(summary_);

  tileHolder_ = new QWidget(resultCard_);
  auto* tileLayout = new QVBoxLayout(tileHolder_);
  tileLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tileHolder_);

  auto* buttons = new QHBoxLayout;
  copy_ = makeButton(QStringLiteral("copyRestored"), QString(), QStringLiteral("primary"), resultCard_);
  download_ = makeButton(QStringLiteral("downloadRestored"), QString(), QString(), resultCard_);
  translations_.add(now, [this](const Strings& s) {
    setButtonText(copy_, s.copy);
    setButtonText(download_, s.download);
  });
  connect(copy_, &QPushButton::clicked, this, &RestoreScreen::copyRestored);
  connect(download_, &QPushButton::clicked, this, &RestoreScreen::saveRestored);
  buttons->addWidget(copy_);
  buttons->addWidget(download_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  status_ = makeLabel(QStringLiteral("restoreStatus"), QStringLiteral("status"), resultCard_);
  layout->addWidget(status_);

  restoredText_ = new QPlainTextEdit(resultCard_);
  restoredText_->setObjectName(QStringLiteral("restoredText"));
  restoredText_->setReadOnly(true);
  restoredText_->setTabChangesFocus(true);
  restoredText_->setMinimumHeight(ReplyEdit::kMinHeight);
  restoredText_->setMaximumHeight(ReplyEdit::kMaxHeight);
  restoredText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  translations_.add(now, [this](const Strings& s) { restoredText_->setAccessibleName(s.tabRestore); });
  // The highlighter becomes a child of the document, which deletes it; the member is only a way to
  // reach it.
  highlighter_ = new SpanHighlighter(restoredText_->document());
  layout->addWidget(restoredText_);
  page->addWidget(resultCard_);
}

// Has to be called whenever the session's map changes, since the screen does not watch the session
// itself. Without a session the controller gets a null map and an empty name.
void RestoreScreen::sessionChanged() {
  const desktop::SessionMapPtr map = session_ ? session_->map() : nullptr;
  controller_->setSession(map, session_ ? session_->documentName() : QString());
}

// Only the first path is opened, as there is one reply at a time. The empty list of a cancelled
// chooser ends here, before the status line is cleared.
void RestoreScreen::openPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  setStatus(nullptr);
  controller_->openFile(paths.front());
}

void RestoreScreen::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

// For drops beside the reply area, with the same precedence as there: local files first, then
// text.
void RestoreScreen::dropEvent(QDropEvent* event) {
  const QStringList paths = localPaths(event->mimeData());
  if (!paths.isEmpty()) {
    openPaths(paths);
  } else if (event->mimeData()->hasText()) {
    controller_->useDroppedText(event->mimeData()->text());
  }
  event->acceptProposedAction();
}

// Turns a problem into words at the moment of display, so a refresh() after a language change is
// enough to translate a message already shown.
QString RestoreScreen::messageText(const RestoreController::Message& message) const {
  switch (message.problem) {
    case RestoreController::Problem::none: return {};
    case RestoreController::Problem::failure: return message.failureText(language_);
    case RestoreController::Problem::noText: return strings_->errNoText;
    case RestoreController::Problem::fileUnreadable: return strings_->errUnreadableFile;
    case RestoreController::Problem::mapUnreadable: return strings_->mapUnreadable;
    case RestoreController::Problem::mapNeeded: return strings_->loadMap;
  }
  return {};
}

// Sets each state-dependent widget of the input card anew from the controller, so it can run at
// any time and more than once. It must not cause user signals itself, or the controller would take
// its own state for input.
void RestoreScreen::refresh() {
  const RestoreController& c = *controller_;
  const Strings& s = *strings_;
  reading_->setVisible(c.reading());
  switch (c.blocked()) {
    case RestoreController::Blocked::none: blocked_->clear(); break;
    case RestoreController::Blocked::multipleDocuments: blocked_->setText(s.restoreMultipleBlocked); break;
    case RestoreController::Blocked::legacyDocument: blocked_->setText(s.restoreLegacyBlocked); break;
  }
  blocked_->setVisible(c.blocked() != RestoreController::Blocked::none);
  noMap_->setVisible(c.showNoMapBanner());

  document_->setVisible(c.document().has_value());
  if (c.document()) {
    // The heading tells whether the document belongs to the session's map or to a loaded map file.
    documentHeading_->setText(c.usingCurrentMap() ? s.restoreSessionFiles : s.restoreMapFiles);
    documentLine_->setText(c.documentName(s.restoreDocumentName) + QStringLiteral(" — ") +
                           formatNumber(static_cast<double>(c.document()->placeholders), language_) +
                           s.restorePlaceholders);
  }

  useCurrentMap_->setVisible(c.hasSessionMap());
  {
    // setChecked() emits toggled, which would send the value back to the controller as if the user
    // had clicked.
    const QSignalBlocker block(useCurrentMap_);
    useCurrentMap_->setChecked(c.useCurrentMap());
  }
  // The file button, its error and the passphrase matter only when the map comes from a file, so
  // they disappear together while the current map is in use.
  mapControls_->setVisible(!c.usingCurrentMap());
  mapName_->setText(c.mapFileLoaded() ? c.mapFileName() : QString());
  mapError_->setText(messageText(c.mapError()));
  mapError_->setVisible(static_cast<bool>(c.mapError()));
  // Asked for only once a map file is loaded.
  passphrase_->setVisible(c.mapFileLoaded());
  loadMap_->setEnabled(!c.reading());

  restoreButton_->setEnabled(c.canRestore());
  error_->setText(messageText(c.error()));
  error_->setVisible(static_cast<bool>(c.error()));
  refreshResult();
}

void RestoreScreen::refreshResult() {
  const RestoreController& c = *controller_;
  // The buttons follow the busy state on each call, before the serial check, because reading
  // starts and ends without a new result.
  const bool busy = c.reading() || c.restoring();
  copy_->setEnabled(!busy);
  download_->setEnabled(!busy);
  // The rest runs once per result. Repeating it on each change would replace the tile, wipe the
  // status message and throw the restored text back to its start.
  if (shownResult_ == c.resultSerial()) return;
  shownResult_ = c.resultSerial();
  // Deleted later and not at once, since the call may come from within a signal of the very tile
  // that is being replaced.
  for (QWidget* old : tileHolder_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  setStatus(nullptr);
  const auto& result = c.result();
  resultCard_->setVisible(result.has_value());
  if (!result) {
    // The spans belong to the old text and are dropped before that text is cleared.
    highlighter_->setSpans({});
    restoredText_->clear();
    return;
  }
  // The warning needs both: an uncertain version alone, with no unknown placeholder left over, is
  // not shown.
  uncertain_->setVisible(result->uncertainVersion && !result->unknown.empty());
  altered_->setVisible(!result->altered.empty());
  refreshResultTexts();

  // Without an output file there is no tile; copying and saving then fall back to the result's
  // text.
  if (const auto& file = c.outputFile()) {
    auto* tile = new ResultTile(*file, *strings_, tileHolder_);
    tile->setObjectName(QStringLiteral("restoredTile"));
    tileHolder_->layout()->addWidget(tile);
    connect(tile, &ResultTile::saveRequested, this, &RestoreScreen::saveRestored);
    connect(tile, &ResultTile::dragStarting, this, [this] { setStatus(textOf(&Strings::leaves)); });
    connect(tile, &ResultTile::dragFinished, this, [this](bool delivered) {
      setStatus(textOf(delivered ? &Strings::dropDelivered : &Strings::dropNotDelivered));
    });
  }

  // The mark takes its colours from the palette as it is when the result arrives.
  QTextCharFormat mark;
  mark.setBackground(palette().color(QPalette::Highlight).lighter(160));
  mark.setForeground(palette().color(QPalette::Text));
  mark.setFontWeight(QFont::Bold);
  highlighter_->setFormat(mark);
  highlighter_->setSpans(result->unknownSpans);
  // Set last, because setting the text is what makes the highlighter run; in another order it
  // would mark the new text with the previous result's spans.
  restoredText_->setPlainText(toQString(result->text));
}

// Kept apart from refreshResult() because a language change leaves the serial number as it is:
// these sentences must be made again without rebuilding tile and text.
void RestoreScreen::refreshResultTexts() {
  const auto& result = controller_->result();
  if (!result) return;
  const Strings& s = *strings_;
  altered_->setText(s.restoreAltered + QStringLiteral(": ") + joined(result->altered));
  // Put together from string parts and numbers: with 12 restored and two unknown placeholders, the
  // count 12 closes the first sentence and the two names, joined by a comma, the second. The
  // second is left out when nothing is unknown.
  QString summary = s.restored + formatNumber(static_cast<double>(result->restored), language_) + QStringLiteral(".");
  if (!result->unknown.empty()) summary += s.unknown + joined(result->unknown) + QStringLiteral(".");
  summary_->setText(summary);
}

// language_ and strings_ change first, as the steps after them read both. Tile, result sentences
// and status line are redone one by one, because refresh() skips them while the result stays the
// same.
void RestoreScreen::setLanguage(Language language) {
  language_ = language;
  strings_ = &strings(language);
  translations_.apply(*strings_);
  for (ResultTile* tile : tileHolder_->findChildren<ResultTile*>(Qt::FindDirectChildrenOnly)) {
    tile->retranslate(*strings_);
  }
  refreshResultTexts();
  // Passes a copy of the stored function, which setStatus() stores again and runs with the new
  // strings.
  setStatus(statusText_);
  controller_->setLanguage(language);
  refresh();
}

// A null `text` clears and hides the line. The function is kept so that the message can follow a
// language change.
void RestoreScreen::setStatus(ShownText text) {
  statusText_ = std::move(text);
  status_->setText(statusText_ ? statusText_(*strings_) : QString());
  status_->setVisible(statusText_ != nullptr);
}

void RestoreScreen::chooseReply() {
  const QStringList files = dialogs::openFiles(this, strings_->replyFileName,
                                               QStringLiteral("(*.md *.txt *.docx *.pdf)"));
  openPaths(files);
}

void RestoreScreen::chooseMap() {
  const QStringList files = dialogs::openFiles(this, strings_->mapFile, QStringLiteral("(*.json)"));
  if (!files.isEmpty()) controller_->loadMapFile(files.front());
}

void RestoreScreen::copyRestored() {
  const auto& file = controller_->outputFile();
  const auto& result = controller_->result();
  if (!result) return;
  // The output file's own text comes first; the plain result is used only when no file was
  // produced.
  const QString text = file ? file->text : toQString(result->text);
  setStatus(textOf(platform::copyText(text) ? &Strings::copiedShort : &Strings::copyFailed));
}

// Serves the button and the tile's save request alike. The bytes are those of the output file, or
// the result's text as UTF-8 when there is none.
void RestoreScreen::saveRestored() {
  const auto& result = controller_->result();
  if (!result) return;
  const auto& file = controller_->outputFile();
  const QString name = file ? file->name : strings_->restoredFile;
  const QString path = dialogs::saveFile(this, name);
  // An empty path means the dialog was cancelled; the status line keeps its message.
  if (path.isEmpty()) return;
  const QByteArray bytes = file ? file->bytes : toQString(result->text).toUtf8();
  if (platform::writeFile(path, bytes)) {
    const QString written = QFileInfo(path).fileName();
    // Holds the file name by value, since the function outlives this call and runs again after a
    // language change.
    setStatus([written](const Strings& s) { return s.saved(written); });
  } else {
    setStatus(textOf(&Strings::saveFailed));
  }
}

}  // namespace tarvela::ui
