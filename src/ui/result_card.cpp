/*
 * Draws the result of a processed document and carries out what the user does with it: review,
 * copy, send, drag, and saving the files, the receipt and the map. The controller holds the state
 * and the widgets mirror it: showResultText loads new output into the review panel, while refresh
 * sets visibility, enabling and the texts that depend on state. Before output is copied or written
 * by a save, committed() turns the controller's commit outcome into go or stop. Messages are
 * handed around as functions of Strings, not finished text, so that they can be made again in
 * another language.
 */
#include "ui/result_card.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "ui/dialogs.h"
#include "ui/locale_format.h"
#include "ui/map_box.h"
#include "ui/platform.h"
#include "ui/result_tile.h"
#include "ui/review_panel.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

using desktop::DocumentController;

namespace {

// sendTo opens these bare addresses after the text is on the clipboard. Nothing of the document
// goes into the address; the user pastes it there.
const QUrl kChatGptAddress(QStringLiteral("https://chatgpt.com/"));
const QUrl kClaudeAddress(QStringLiteral("https://claude.ai/new"));

// The subjects' proposals hold variants found in the document.
bool hasProposedVariants(const DocumentController& c) {
  // False for an empty list and for proposals without variants. refresh uses it to ask for a
  // review even when reviewNeeded() is false.
  return std::any_of(c.proposals().begin(), c.proposals().end(),
                     [](const detect::SubjectProposal& p) { return !p.variants.empty(); });
}

// "Saved: …" with the names of the files written.
ShownText savedText(const QString& names) {
  // The names are captured by value because the function outlives this call: it runs again
  // whenever the message is redrawn in another language.
  return [names](const Strings& s) { return s.saved(names); };
}

}  // namespace

// Keeps a pointer to the strings, so that retranslate can swap them, and a reference to the
// controller, which must therefore outlive the card. The order of the body matters: the widgets
// come first, then the controller's signals, and retranslate last, because it writes to widgets
// that buildActions and buildFilesAndMap create.
ResultCard::ResultCard(const Strings& strings, DocumentController& controller, Rebuild rebuild, ShowStatus showStatus,
                       QWidget* parent)
    : QFrame(parent),
      strings_(&strings),
      controller_(controller),
      rebuild_(std::move(rebuild)),
      showStatus_(std::move(showStatus)) {
  setObjectName(QStringLiteral("resultCard"));
  setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 20);
  layout->setSpacing(12);
  summary_ = makeLabel(QStringLiteral("summary"), QStringLiteral("summary"), this);
  tokenFigures_ = makeLabel(QStringLiteral("tokenFigures"), QStringLiteral("muted"), this);
  reviewNotice_ = makeLabel(QStringLiteral("reviewNotice"), QStringLiteral("info"), this);
  conversionStatus_ = makeLabel(QStringLiteral("conversionStatus"), QStringLiteral("muted"), this);
  conversionError_ = makeLabel(QStringLiteral("conversionError"), QStringLiteral("alert"), this);
  review_ = new ReviewPanel(strings, this);
  connect(review_, &ReviewPanel::editing, &controller_, &DocumentController::beginEdit);
  connect(review_, &ReviewPanel::edited, &controller_, &DocumentController::editOutput);
  // The old status is cleared before the controller acts, so that a message about an earlier
  // action does not stand beside the new result. addRequested below does the same.
  connect(review_, &ReviewPanel::toggleRequested, this, [this](const QString& value, const QString& text) {
    showStatus_(nullptr);
    controller_.toggleValue(value, text);
  });
  connect(review_, &ReviewPanel::addRequested, this,
          [this](const QString& value, const QString& category, const QString& text) {
            showStatus_(nullptr);
            controller_.addValue(value, category, text);
          });
  connect(review_, &ReviewPanel::refused, this, [this](const QString& message) {
    showStatus_(textFrom(*strings_, message, {&Strings::pasteTooLong, &Strings::dropRefused}));
  });
  placeholdersAlert_ = makeLabel(QStringLiteral("placeholdersAlert"), QStringLiteral("alert"), this);
  layout->addWidget(summary_);
  layout->addWidget(tokenFigures_);
  layout->addWidget(reviewNotice_);
  layout->addWidget(conversionStatus_);
  layout->addWidget(conversionError_);
  // The only stretch factor among these widgets: spare height goes to the review panel, and the
  // labels keep their natural size.
  layout->addWidget(review_, 1);
  layout->addWidget(placeholdersAlert_);
  buildActions(layout);
  buildFilesAndMap(layout);

  connect(&controller_, &DocumentController::resultTextChanged, this, &ResultCard::showResultText);
  // Ends what saveMap() started. The failure text is used for Failed only; the other two outcomes
  // have their own strings. The map box is told only of a success.
  connect(&controller_, &DocumentController::mapSaveFinished, this,
          [this](desktop::MapSave outcome, const QString& failure) {
            switch (outcome) {
              case desktop::MapSave::Saved:
                mapBox_->saved();
                showStatus_(textOf(&Strings::mapSaved));
                break;
              case desktop::MapSave::Failed:
                showStatus_(fixedText(failure));
                break;
              case desktop::MapSave::WriteFailed:
                showStatus_(textOf(&Strings::saveFailed));
                break;
            }
          });
  // The buttons and the switch were made with empty texts; this gives them their first ones.
  retranslate(strings);
}

void ResultCard::buildActions(QVBoxLayout* layout) {
  // The primary action on its own row, the other actions below it, so the
  // card stays within narrow windows.
  auto* actions = new QVBoxLayout;
  actions->setSpacing(10);
  copyButton_ = makeButton(QStringLiteral("copyText"), QString(), QStringLiteral("primary"), this);
  connect(copyButton_, &QPushButton::clicked, this, &ResultCard::copyResult);
  protectBackOn_ = new QCheckBox(this);
  protectBackOn_->setObjectName(QStringLiteral("protectBackOn"));
  protectBackOn_->setProperty("role", QStringLiteral("switch"));
  // The switch works as a button: it springs back to off at once, and refresh hides it when the
  // controller reports that protection is on. Listening to clicked rather than toggled matters,
  // since setChecked does not emit clicked and so cannot run this handler again. Turning
  // protection on is handed to rebuild_ as an action instead of being called directly here.
  connect(protectBackOn_, &QCheckBox::clicked, this, [this] {
    protectBackOn_->setChecked(false);
    rebuild_([this] { controller_.setProtect(true); });
  });
  otherActions_ = new QWidget(this);
  otherActions_->setObjectName(QStringLiteral("otherActions"));
  auto* otherLayout = new QHBoxLayout(otherActions_);
  otherLayout->setContentsMargins(0, 0, 0, 0);
  otherLayout->setSpacing(8);
  downloadButton_ = makeButton(QStringLiteral("download"), QString(), QString(), otherActions_);
  sendChatGPT_ = makeButton(QStringLiteral("sendChatGPT"), QString(), QString(), otherActions_);
  sendClaude_ = makeButton(QStringLiteral("sendClaude"), QString(), QString(), otherActions_);
  newFile_ = makeButton(QStringLiteral("newFile"), QString(), QString(), otherActions_);
  connect(downloadButton_, &QPushButton::clicked, this, &ResultCard::saveResult);
  connect(sendChatGPT_, &QPushButton::clicked, this, [this] { sendTo(QStringLiteral("ChatGPT"), kChatGptAddress); });
  connect(sendClaude_, &QPushButton::clicked, this, [this] { sendTo(QStringLiteral("Claude"), kClaudeAddress); });
  // Signal to signal: the card only passes the wish on and leaves its own state alone.
  connect(newFile_, &QPushButton::clicked, this, &ResultCard::newFileRequested);
  otherLayout->addWidget(downloadButton_);
  otherLayout->addWidget(sendChatGPT_);
  otherLayout->addWidget(sendClaude_);
  otherLayout->addWidget(newFile_);
  otherLayout->addStretch(1);
  // This row is assembled last but added first. Its two widgets were created before the other
  // buttons, so the default tab order, which follows creation, matches what is seen.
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
  actionStatus_ = makeLabel(QStringLiteral("actionStatus"), QStringLiteral("status"), this);
  actionStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  actionStatus_->setMinimumHeight(actionStatus_->fontMetrics().lineSpacing());
  layout->addWidget(actionStatus_);
}

void ResultCard::buildFilesAndMap(QVBoxLayout* layout) {
  // An empty holder that keeps the tiles' place between the action status and the receipt button;
  // refreshTiles fills and empties it later.
  tiles_ = new QWidget(this);
  tiles_->setObjectName(QStringLiteral("tiles"));
  tilesLayout_ = new QVBoxLayout(tiles_);
  tilesLayout_->setContentsMargins(0, 4, 0, 0);
  tilesLayout_->setSpacing(8);
  layout->addWidget(tiles_);

  receiptButton_ = makeButton(QStringLiteral("receipt"), QString(), QString(), this);
  connect(receiptButton_, &QPushButton::clicked, this, &ResultCard::saveReceipt);
  layout->addWidget(receiptButton_, 0, Qt::AlignLeft);
  mapBox_ = new MapBox(*strings_, this);
  connect(mapBox_, &MapBox::saveRequested, this, &ResultCard::saveMap);
  connect(mapBox_, &MapBox::refused, this, [this](const QString& message) {
    showStatus_(textFrom(*strings_, message, {&Strings::passTooShort, &Strings::passBlank}));
  });
  layout->addWidget(mapBox_);
}

// Sets the texts that depend on the language alone. The copy button's label, the summary, the
// token figures, the notice and the conversion lines also depend on the controller's state and are
// written by refresh, so a language change needs a refresh as well.
void ResultCard::retranslate(const Strings& strings) {
  strings_ = &strings;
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
  // Tiles outlive a language change, as they are rebuilt only when their key changes, so the
  // existing ones are translated in place. The null name matches every tile whatever its object
  // name.
  for (ResultTile* tile : tiles_->findChildren<ResultTile*>(QString(), Qt::FindDirectChildrenOnly)) {
    tile->retranslate(strings);
  }
  // The message shown, made again in the new language where it stands: the
  // view does not move to it.
  showActionStatus();
}

void ResultCard::themeChanged() { review_->themeChanged(); }

void ResultCard::showResultText() {
  // A rebuild of the same document keeps the view where the user was.
  const quint64 serial = controller_.resultSerial();
  // The panel's "file" property remembers which document it shows, and refresh reads it too. The
  // comparison must come before the next line overwrites it. An unset property reads as 0; the
  // serial test below keeps a first result from counting as a rebuild even if the ids happen to
  // match.
  const bool sameDocument = review_->property("file").toULongLong() == controller_.file().id;
  review_->setProperty("file", controller_.file().id);
  review_->showText(QString::fromStdU16String(controller_.output()), sameDocument && serial > 1);
  refreshReview();
}

// Brings the card in line with the controller and can be called at any time. The upper part holds
// with or without a result; below the hasResult() check the result's own figures are read, so code
// that needs a result belongs there.
void ResultCard::refresh() {
  const DocumentController& c = controller_;
  // While the same document is analysed or built again (a review action, a
  // new mode, a new limit), its last result stays on screen (read-only) so
  // the section keeps its length and the view does not jump.
  const bool rebuilding = !c.hasResult() && c.busy() && c.resultSerial() > 0 &&
                          review_->property("file").toULongLong() == c.file().id;
  setVisible(c.hasResult() || rebuilding);
  review_->setEditable(c.hasResult() && !c.busy());
  const bool enabled = c.outputsEnabled();
  copyButton_->setEnabled(enabled);
  // Without protection the button says so, because the text it copies then holds the real values.
  copyButton_->setText(c.protect() ? strings_->copyText : strings_->copyUnprotected);
  copyButton_->setAccessibleName(copyButton_->text());
  protectBackOn_->setVisible(!c.protect());
  downloadButton_->setEnabled(enabled);
  sendChatGPT_->setEnabled(enabled);
  sendClaude_->setEnabled(enabled);
  receiptButton_->setEnabled(enabled);
  mapBox_->setVisible(c.protect());
  // A running save keeps the box from being ready, so a second one cannot be started from it;
  // saveMap checks the same again.
  mapBox_->setReady(enabled && !c.savingMap());
  placeholdersAlert_->setVisible(c.placeholdersChanged());
  // During a rebuild the summary, figures and notices keep the texts of the last result. The tiles
  // are still refreshed, so that those of disabled outputs go away.
  if (!c.hasResult()) {
    refreshTiles();
    return;
  }
  QString summary;
  // A saving below 0.05, or a negative one, is left out. With 0.04 and no document at hand, the
  // line starts directly with the page count, "1 ".
  if (c.savedPct() >= 0.05) summary += formatNumber(c.savedPct(), c.language()) + strings_->lessForAi;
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
  // Proposals can change without a new result text. refreshReview notes the serial it has drawn,
  // so the marks are redone once per change and not on each refresh.
  if (c.proposalsSerial() != markedProposals_) refreshReview();
  reviewNotice_->setText(c.reviewNeeded() || hasProposedVariants(c) ? strings_->reviewNeeded : strings_->noDataFound);

  conversionStatus_->setVisible(c.converting());
  if (c.converting()) {
    // A negative percentage means there is no split progress to show, so the general text is used;
    // 0 already counts as progress.
    conversionStatus_->setText(c.splitPercent() >= 0 ? strings_->splitting(c.splitPercent()) : strings_->converting);
  }
  // Comes after the conversion block on purpose: both share one label, and the map save wins when
  // they run together.
  if (c.savingMap()) {
    conversionStatus_->setVisible(true);
    conversionStatus_->setText(strings_->mapSaving);
  }
  // A blocked export takes precedence over a conversion error, as only one of them fits the line.
  // An empty text hides it.
  const QString conversionError = c.exportBlocked() ? strings_->exportBlocked : c.conversionError();
  conversionError_->setVisible(!conversionError.isEmpty());
  conversionError_->setText(conversionError);

  refreshTiles();
}

void ResultCard::refreshTiles() {
  const DocumentController& c = controller_;
  QString key;
  // With outputs disabled the key stays empty, so existing tiles are deleted below and the holder
  // is hidden.
  if (c.outputsEnabled()) {
    for (const desktop::OutputFile& file : c.files()) {
      key += file.name + QLatin1Char('/') + QString::number(file.bytes.size()) + QLatin1Char('|');
    }
  }
  if (key == tilesKey_) return;
  tilesKey_ = key;
  // takeAt hands over the layout item, which does not own its widget, so both are deleted. The
  // loop ends when the layout is empty and takeAt returns null.
  while (QLayoutItem* item = tilesLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  tiles_->setVisible(!key.isEmpty());
  if (key.isEmpty()) return;
  for (size_t i = 0; i < c.files().size(); ++i) {
    // A copy, because the save handler below keeps the file for as long as the tile lives and must
    // not refer into the controller's list.
    const desktop::OutputFile file = c.files()[i];
    auto* tile = new ResultTile(file, *strings_, tiles_);
    tile->setObjectName(QStringLiteral("tile-%1").arg(i + 1));
    // The guard commits this part alone and answers whether it may leave; on a refusal committed()
    // has already shown the reason, where there is one to show.
    tile->setReleaseGuard([this, i] { return committed(controller_.commitPart(i)); });
    connect(tile, &ResultTile::saveRequested, this, [this, file, i] {
      saveOne(file, [this, i] { return committed(controller_.commitPart(i)); });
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

void ResultCard::refreshReview() {
  const DocumentController& c = controller_;
  if (!c.hasResult()) return;
  // The Session map describes the result just built (no copy needed).
  // The subjects' proposed variants are values to check as well.
  markedProposals_ = c.proposalsSerial();
  std::vector<std::u16string> values = c.review().reviewValues();
  // Keeps the list free of duplicates while its order stays: review values first, then variants
  // not seen yet. Values {a, b} with variants {b, c, c} give {a, b, c}.
  std::unordered_set<std::u16string> known(values.begin(), values.end());
  for (const detect::SubjectProposal& proposal : c.proposals()) {
    for (const detect::VariantProposal& variant : proposal.variants) {
      if (known.insert(variant.value).second) values.push_back(variant.value);
    }
  }
  // Without protection there are no Placeholders to explain, so the panel gets a null map.
  review_->setContext(c.protect() ? controller_.session().map() : nullptr, c.protect(), values);
}

void ResultCard::copyResult() {
  // The order of the tests matters: disabled outputs return before anything is committed, and a
  // refused commit returns before the clipboard is touched.
  if (!controller_.outputsEnabled() || !committed(controller_.commitWhole())) return;
  if (platform::copyText(controller_.joinedText())) {
    setActionStatus([](const Strings& s) { return s.copied + s.leaves; });
  } else {
    setActionStatus(textOf(&Strings::copyFailed));
  }
}

void ResultCard::sendTo(const QString& assistant, const QUrl& address) {
  if (!committed(controller_.commitWhole())) return;
  if (!platform::copyText(controller_.joinedText())) {
    setActionStatus(textOf(&Strings::copyFailed));
    return;
  }
  // Opening a browser is a request the system may refuse: without one the
  // user gets the address to open.
  if (platform::openUrl(address)) {
    setActionStatus([assistant](const Strings& s) { return s.sendCopiedOpen(assistant); });
  } else {
    setActionStatus(
        [assistant, address](const Strings& s) { return s.sendCopiedNoBrowser(assistant, address.toString()); });
  }
}

// The caller decides what is committed: a tile passes its own part, saveResult all parts. When
// commit() refuses, no message is set here, since committed() has dealt with it.
void ResultCard::saveOne(const desktop::OutputFile& file, const std::function<bool()>& commit) {
  // The version is committed once the user has chosen where it goes, just
  // before it is written: a cancelled dialog releases nothing.
  const QString path = dialogs::saveFile(this, file.name);
  if (path.isEmpty() || !commit()) return;
  setActionStatus(platform::writeFile(path, file.bytes) ? savedText(QFileInfo(path).fileName())
                                                        : textOf(&Strings::saveFailed));
}

void ResultCard::saveResult() {
  if (!controller_.outputsEnabled()) return;
  const std::vector<desktop::OutputFile> files = controller_.files();
  auto commitParts = [this] { return committed(controller_.commitParts()); };
  // A single file gets a save dialog where the user can name it; several go into one chosen folder
  // under their own names.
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
    // Numbering starts at 2 and goes on until a name is free: if "report.md" and "report (2).md"
    // exist, the file becomes "report (3).md".
    for (int n = 2; dir.exists(name); ++n) {
      name = info.completeBaseName() + QStringLiteral(" (%1).").arg(n) + info.suffix();
    }
    if (!platform::writeFile(dir.filePath(name), file.bytes)) {
      setActionStatus(textOf(&Strings::saveFailed));
      return;
    }
    // Records the name really used, after any numbering, so the status tells the user what to look
    // for.
    written << name;
  }
  setActionStatus(savedText(written.join(QStringLiteral(", "))));
}

// Every release of output passes through here. Only Done lets it go on; a full history and a
// blocked export explain themselves in the action status, while NotReady stops without a message.
// The switch has no default, so compilers can warn when a new outcome is not handled.
bool ResultCard::committed(desktop::Commit outcome) {
  switch (outcome) {
    case desktop::Commit::Done: return true;
    case desktop::Commit::HistoryFull: setActionStatus(textOf(&Strings::historyFull)); return false;
    case desktop::Commit::Blocked: setActionStatus(textOf(&Strings::exportBlocked)); return false;
    case desktop::Commit::NotReady: return false;
  }
  return false;
}

void ResultCard::saveReceipt() {
  if (!controller_.outputsEnabled()) return;
  const QString path = dialogs::saveFile(this, controller_.receiptFileName(QStringLiteral("md")));
  if (path.isEmpty()) return;
  // The JSON twin goes beside the Markdown, under the same name; both are
  // written or neither is.
  const QFileInfo info(path);
  // Only an "md" ending, in any case, is taken off; any other is kept as part of the name.
  // "notes.MD" gives "notes.md" and "notes.json", while "notes.txt" gives "notes.txt.md" and
  // "notes.txt.json".
  const QString base = info.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0
                           ? info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                           : info.absoluteFilePath();
  const QString markdownPath = base + QStringLiteral(".md");
  const QString jsonPath = base + QStringLiteral(".json");
  // Must be asked before the write, since afterwards the file exists either way. If the Markdown
  // then fails, the twin is removed only when this call created it.
  const bool jsonExisted = QFileInfo::exists(jsonPath);
  if (!platform::writeFile(jsonPath, controller_.receiptJson())) {
    showStatus_(textOf(&Strings::saveFailed));
    return;
  }
  if (!platform::writeFile(markdownPath, controller_.receiptMarkdown())) {
    if (!jsonExisted) QFile::remove(jsonPath);
    showStatus_(textOf(&Strings::saveFailed));
    return;
  }
  showStatus_(savedText(QFileInfo(markdownPath).fileName() + QStringLiteral(", ") + QFileInfo(jsonPath).fileName()));
}

// Only starts the save. The result arrives later through mapSaveFinished, handled in the
// constructor. The old status is cleared after the dialog, so cancelling leaves it standing.
void ResultCard::saveMap(const QString& passphrase) {
  if (!controller_.outputsEnabled() || controller_.savingMap()) return;
  const QString path = dialogs::saveFile(this, controller_.mapFileName());
  if (path.isEmpty()) return;
  showStatus_(nullptr);
  controller_.saveMap(passphrase, path);
}

void ResultCard::clearActionStatus() { setActionStatus(nullptr); }

// Null clears the line, and then the view stays where it is; only a real message is scrolled to.
// Drawing is kept apart in showActionStatus so that retranslate can redo the text without
// scrolling.
void ResultCard::setActionStatus(ShownText text) {
  actionStatusText_ = std::move(text);
  showActionStatus();
  if (actionStatusText_) bringIntoView(actionStatus_);
}

void ResultCard::showActionStatus() {
  actionStatus_->setText(actionStatusText_ ? actionStatusText_(*strings_) : QString());
}

}  // namespace tarvela::ui
