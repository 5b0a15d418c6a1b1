/*
 * Shows a batch of files from choosing them to copying or saving the results, with the batch
 * controller holding the state. User actions go to the controller, its stateChanged signal comes
 * back to refresh(), and refresh() sets the widgets from the controller's current values. Texts
 * that depend on the language are set in retranslate(), which ends in refresh(), while status
 * messages are kept as functions of the string table so that they can be produced again in another
 * language. Copying, downloading and saving the map each pass outputsAllowed() first.
 */
#include "ui/batch_screen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/batch_review_list.h"
#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/map_box.h"
#include "ui/platform.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

using desktop::BatchFileStatus;

namespace {

// These keys are stored in each radio button's "format" property, handed to the controller's
// setFormat() and compared with its format(), so they must stay equal to the controller's own
// names. Their order is the order of the buttons.
constexpr const char* kFormats[] = {"md", "txt", "pdf"};

// A limited file gives its reason here, since refreshRow() fills the separate reason label for
// failed and locked files only. Failed leaves the switch and gets the retry text, with its reason
// shown in that label.
QString stateText(const Strings& s, const desktop::BatchFileRow& row) {
  switch (row.status) {
    case BatchFileStatus::Queued: return s.statusQueued;
    case BatchFileStatus::Processing: return s.statusProcessing;
    case BatchFileStatus::Ready: return s.statusReady;
    case BatchFileStatus::Limited: return row.reason;
    case BatchFileStatus::Locked: return s.statusPassword;
    case BatchFileStatus::Failed: break;
  }
  return s.batch.retryNeeded;
}

// Any key other than "txt" and "pdf" gets the Markdown name, so a format added to kFormats needs
// its own case here.
QString formatName(const Strings& s, const QString& key) {
  if (key == QLatin1String("txt")) return s.formats.txt;
  if (key == QLatin1String("pdf")) return s.formats.pdf;
  return s.formats.md;
}

// Joins a row's index to a name, so indexed("batchRow-", 2) gives "batchRow-2". After a file is
// removed the rows are rebuilt and numbered from 0 again.
QString indexed(const char* name, size_t index) { return QString::fromLatin1(name) + QString::number(index); }

}  // namespace

// Builds the widgets with mostly empty texts. The controller's signals are connected near the end,
// because refresh() uses nearly every member set here and must not run before they exist.
BatchScreen::BatchScreen(desktop::BatchFileReader read, Language language, desktop::SessionState* session,
                         QWidget* parent)
    : QWidget(parent),
      strings_(&strings(language)),
      controller_(new desktop::BatchController(std::move(read), language, session, this)) {
  setObjectName(QStringLiteral("batchScreen"));
  const Strings& s = *strings_;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(14);

  heading_ = makeLabel(QStringLiteral("batchHeading"), QStringLiteral("title"), this);
  intro_ = makeLabel(QStringLiteral("batchIntro"), QStringLiteral("muted"), this);
  page->addWidget(heading_);
  page->addWidget(intro_);

  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("batchCard"));
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);

  dropZone_ = new DropZone(s, card);
  // Object names stay unique across the window: the single-document screen has a drop zone too.
  dropZone_->setObjectName(QStringLiteral("batchDropZone"));
  // findChildren() covers the descendants but not the drop zone itself, so its new name gets no
  // prefix. Parts without a name stay without one.
  for (QObject* part : dropZone_->findChildren<QObject*>()) {
    if (!part->objectName().isEmpty()) part->setObjectName(QStringLiteral("batch-") + part->objectName());
  }
  connect(dropZone_, &DropZone::activated, this, [this] {
    openPaths(dialogs::openFiles(this, strings_->chooseFiles,
                                 QStringLiteral("PDF, DOCX, TXT, MD (*.pdf *.docx *.txt *.md *.markdown)")));
  });
  connect(dropZone_, &DropZone::filesDropped, this, [this](const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
      // URLs that are not local files are dropped here, because openPaths() works on file system
      // paths.
      if (url.isLocalFile()) paths << url.toLocalFile();
    }
    openPaths(paths);
  });
  layout->addWidget(dropZone_);

  fileList_ = new QWidget(card);
  fileList_->setObjectName(QStringLiteral("batchFileList"));
  fileListLayout_ = new QVBoxLayout(fileList_);
  fileListLayout_->setContentsMargins(0, 0, 0, 0);
  fileListLayout_->setSpacing(6);
  layout->addWidget(fileList_);
  layout->addWidget(buildSettings(card));

  working_ = makeLabel(QStringLiteral("batchWorking"), QStringLiteral("muted"), card);
  progress_ = new QProgressBar(card);
  progress_->setObjectName(QStringLiteral("batchProgress"));
  cancel_ = makeButton(QStringLiteral("batchCancel"), QString(), QString(), card);
  connect(cancel_, &QPushButton::clicked, controller_, &desktop::BatchController::cancel);
  retry_ = makeButton(QStringLiteral("batchRetryAll"), QString(), QString(), card);
  connect(retry_, &QPushButton::clicked, controller_, &desktop::BatchController::retry);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(cancel_);
  progressRow->addWidget(retry_);
  layout->addWidget(working_);
  layout->addLayout(progressRow);

  limitAlert_ = makeLabel(QStringLiteral("batchLimitAlert"), QStringLiteral("alert"), card);
  alert_ = makeLabel(QStringLiteral("batchAlert"), QStringLiteral("alert"), card);
  layout->addWidget(limitAlert_);
  layout->addWidget(alert_);
  page->addWidget(card);

  results_ = new QFrame(this);
  results_->setObjectName(QStringLiteral("batchResults"));
  results_->setProperty("role", QStringLiteral("card"));
  auto* resultLayout = new QVBoxLayout(results_);
  resultLayout->setContentsMargins(20, 20, 20, 20);
  notice_ = makeLabel(QStringLiteral("batchReviewNotice"), QStringLiteral("info"), results_);
  resultLayout->addWidget(notice_);
  reviewList_ = new BatchReviewList(s, *controller_, results_);
  connect(reviewList_, &BatchReviewList::refused, this, &BatchScreen::showMessage);
  // An unsettled edit blocks the outputs through outputsAllowed(), so the buttons have to be
  // worked out again when typing begins and when it settles.
  connect(reviewList_, &BatchReviewList::editPendingChanged, this, &BatchScreen::refresh);
  resultLayout->addWidget(reviewList_);
  auto* actions = new QHBoxLayout;
  copyAll_ = makeButton(QStringLiteral("batchCopyAll"), QString(), QStringLiteral("primary"), results_);
  connect(copyAll_, &QPushButton::clicked, this, &BatchScreen::copyAll);
  download_ = makeButton(QStringLiteral("batchDownload"), QString(), QString(), results_);
  connect(download_, &QPushButton::clicked, this, &BatchScreen::download);
  newFile_ = makeButton(QStringLiteral("batchNewFile"), QString(), QString(), results_);
  // The click is passed on as a signal of this screen; nothing here resets the batch or switches
  // the view.
  connect(newFile_, &QPushButton::clicked, this, &BatchScreen::newFileRequested);
  actions->addWidget(copyAll_);
  actions->addWidget(download_);
  actions->addWidget(newFile_);
  actions->addStretch(1);
  resultLayout->addLayout(actions);
  mapBox_ = new MapBox(s, results_);
  mapBox_->setObjectName(QStringLiteral("batchMapBox"));
  for (QObject* part : mapBox_->findChildren<QObject*>()) {
    if (!part->objectName().isEmpty()) part->setObjectName(QStringLiteral("batch-") + part->objectName());
  }
  connect(mapBox_, &MapBox::saveRequested, this, &BatchScreen::saveMap);
  connect(mapBox_, &MapBox::refused, this, &BatchScreen::showMessage);
  resultLayout->addWidget(mapBox_);
  page->addWidget(results_);

  status_ = makeLabel(QStringLiteral("batchStatus"), QStringLiteral("status"), this);
  page->addWidget(status_);
  page->addStretch(1);

  connect(controller_, &desktop::BatchController::stateChanged, this, &BatchScreen::refresh);
  connect(controller_, &desktop::BatchController::downloadFinished, this,
          [this](desktop::BatchDownload outcome, const QString&) { downloadFinished(outcome); });
  connect(controller_, &desktop::BatchController::mapSaveFinished, this,
          [this](desktop::MapSave outcome, const QString&) { mapSaveFinished(outcome); });
  // Has to stay last: it fills in the texts left empty above and, through refresh(), gives every
  // widget its first state.
  retranslate();
}

// Creates the switches and the format buttons that retranslate() and refresh() use, so the
// constructor must call it before either of them can run.
QWidget* BatchScreen::buildSettings(QWidget* parent) {
  auto* settings = new QWidget(parent);
  settings->setObjectName(QStringLiteral("batchSettings"));
  auto* column = new QVBoxLayout(settings);
  column->setContentsMargins(0, 0, 0, 0);
  auto* switches = new QHBoxLayout;
  protectSwitch_ = new QCheckBox(settings);
  protectSwitch_->setObjectName(QStringLiteral("batchProtectSwitch"));
  protectSwitch_->setProperty("role", QStringLiteral("switch"));
  // clicked() is emitted for the user's clicks but not for setChecked(). refresh() can therefore
  // set the switch from the controller without this handler sending the value back; toggled()
  // would fire in both cases.
  connect(protectSwitch_, &QCheckBox::clicked, this, [this](bool on) {
    setStatus(nullptr);
    controller_->setProtect(on);
  });
  reduceSwitch_ = new QCheckBox(settings);
  reduceSwitch_->setObjectName(QStringLiteral("batchReduceSwitch"));
  reduceSwitch_->setProperty("role", QStringLiteral("switch"));
  connect(reduceSwitch_, &QCheckBox::clicked, this, [this](bool on) {
    setStatus(nullptr);
    controller_->setReduce(on);
  });
  switches->addWidget(protectSwitch_);
  switches->addWidget(reduceSwitch_);
  switches->addStretch(1);
  column->addLayout(switches);

  formatBox_ = new QWidget(settings);
  formatBox_->setObjectName(QStringLiteral("batchFormatGroup"));
  auto* formatRow = new QHBoxLayout(formatBox_);
  formatRow->setContentsMargins(0, 0, 0, 0);
  formatRow->setSpacing(16);
  formatLabel_ = makeLabel(QStringLiteral("batchFormatLabel"), QStringLiteral("strong"), formatBox_);
  formatLabel_->setWordWrap(false);
  formatRow->addWidget(formatLabel_);
  formatGroup_ = new QButtonGroup(this);
  for (const char* key : kFormats) {
    auto* radio = new QRadioButton(formatBox_);
    radio->setObjectName(QStringLiteral("batchFormat-") + QLatin1String(key));
    radio->setProperty("format", QString::fromLatin1(key));
    formatGroup_->addButton(radio);
    formatRow->addWidget(radio);
  }
  formatRow->addStretch(1);
  // buttonClicked() too stays silent when refresh() checks a button from code.
  connect(formatGroup_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
    setStatus(nullptr);
    controller_->setFormat(button->property("format").toString());
  });
  column->addWidget(formatBox_);
  return settings;
}

void BatchScreen::start(const QStringList& paths) {
  setStatus(nullptr);
  controller_->start(paths);
}

// strings_ is switched first, because a state change that the controller reports during
// setLanguage() runs refresh(), which reads it. The screen's own retranslate() comes after those
// of the child widgets and ends with a full refresh.
void BatchScreen::setLanguage(Language language) {
  strings_ = &strings(language);
  controller_->setLanguage(language);
  dropZone_->retranslate(*strings_);
  mapBox_->retranslate(*strings_);
  reviewList_->retranslate(*strings_);
  retranslate();
}

void BatchScreen::retranslate() {
  const Strings& s = *strings_;
  heading_->setText(s.batch.heading);
  intro_->setText(s.batch.intro);
  dropZone_->showFile(s.batch.yourFiles, QString());
  fileList_->setAccessibleName(s.batch.yourFiles);
  protectSwitch_->setText(s.protect);
  protectSwitch_->setAccessibleName(s.protect);
  reduceSwitch_->setText(s.reduce);
  reduceSwitch_->setAccessibleName(s.reduce);
  formatLabel_->setText(s.formatLabel);
  formatBox_->setAccessibleName(s.formatLabel);
  for (QAbstractButton* radio : formatGroup_->buttons()) radio->setText(formatName(s, radio->property("format").toString()));
  cancel_->setText(s.cancel);
  cancel_->setAccessibleName(s.cancel);
  retry_->setText(s.batch.tryAgain);
  retry_->setAccessibleName(s.batch.tryAgain);
  notice_->setText(s.reviewNeeded);
  newFile_->setText(s.newFile);
  newFile_->setAccessibleName(s.newFile);
  // The stored function is called again with the new strings, so a message already on screen
  // changes language too. With no message stored the label is left alone.
  if (statusText_) status_->setText(statusText_(s));
  refresh();
}

// Sorts the opened paths by how many files remain. With none, a folder gives an error and anything
// else is ignored; one file is handed out through singleFileRequested; two or more start a batch.
// The folder flag is not looked at once there are files, so a folder opened together with three
// files brings no message.
void BatchScreen::openPaths(const QStringList& paths) {
  const auto [files, folder] = splitOpenedPaths(paths);
  if (files.isEmpty()) {
    if (folder) setStatus([](const Strings& s) { return s.errFolder; });
    return;
  }
  if (files.size() == 1) {
    // The current batch is cancelled before the signal, so that it does not go on working behind
    // the single document.
    controller_->cancel();
    emit singleFileRequested(files.first());
    return;
  }
  start(files);
}

// Replaces all rows by new ones for the controller's files and records their paths, which
// refresh() compares to decide whether the rows still fit. The frames go through deleteLater()
// because a click on a row's remove button can lead here while that button is still delivering its
// signal.
void BatchScreen::rebuildRows() {
  for (const Row& row : rows_) row.frame->deleteLater();
  rows_.clear();
  shownPaths_.clear();
  const auto& files = controller_->files();
  for (size_t i = 0; i < files.size(); ++i) {
    shownPaths_ << files[i].path;
    auto* frame = new QFrame(fileList_);
    frame->setObjectName(indexed("batchRow-", i));
    frame->setProperty("role", QStringLiteral("inset"));
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(10, 6, 10, 6);
    auto* text = new QVBoxLayout;
    // The values are positional and must follow the order of Row's fields. The widgets are
    // children of the frame, so deleting the frame in a later rebuild deletes them as well.
    Row row{frame,
            makeLabel(indexed("batchFileName-", i), QStringLiteral("strong"), frame),
            makeLabel(indexed("batchFileState-", i), QStringLiteral("muted"), frame),
            makeLabel(indexed("batchFileReason-", i), QStringLiteral("alert"), frame),
            makeButton(indexed("batchRetry-", i), QString(), QString(), frame),
            makeButton(indexed("batchRemove-", i), QStringLiteral("×"), QString(), frame)};
    row.name->setText(files[i].fileName);
    text->addWidget(row.name);
    text->addWidget(row.meta);
    text->addWidget(row.reason);
    line->addLayout(text, 1);
    line->addWidget(row.retry);
    // retry() receives no file index: this button starts the same controller action as the common
    // retry button.
    connect(row.retry, &QPushButton::clicked, controller_, &desktop::BatchController::retry);
    // The captured index stays right because removing a file changes the list of paths, and
    // refresh() then rebuilds the rows with new indices.
    connect(row.remove, &QPushButton::clicked, this, [this, i] {
      setStatus(nullptr);
      controller_->remove(i);
      // Asked after the removal: taking out the last file leaves nothing to show, so a new file is
      // requested.
      if (controller_->files().empty()) emit newFileRequested();
    });
    line->addWidget(row.remove);
    fileListLayout_->addWidget(frame);
    rows_.push_back(row);
  }
}

// Requires rows_ and the controller's files to match index by index, which refresh() ensures by
// rebuilding the rows first when the paths differ.
void BatchScreen::refreshRow(size_t index) {
  const Strings& s = *strings_;
  const desktop::BatchFileRow& file = controller_->files()[index];
  const Row& row = rows_[index];
  // A page count of 0 means that the number is not known, and a text saying so takes its place.
  const QString pages = file.pageCount > 0 ? s.pageCount(file.pageCount) : s.pagesUnknown;
  row.meta->setText(pages + QStringLiteral(" · ") + stateText(s, file));
  // A locked file shows its reason but gets no retry button below; that one is kept for failed
  // files, and hidden while the controller works.
  const bool withReason = file.status == BatchFileStatus::Failed || file.status == BatchFileStatus::Locked;
  row.reason->setText(withReason ? file.reason : QString());
  row.reason->setVisible(withReason);
  row.retry->setText(s.batch.tryAgain);
  row.retry->setAccessibleName(s.batch.tryAgain);
  row.retry->setVisible(file.status == BatchFileStatus::Failed && !controller_->working());
  row.remove->setAccessibleName(s.batch.removeFile(file.fileName));
}

// Brings the whole screen in line with the controller. It can be called at any time after
// construction and as often as wanted, since it reads the state afresh and does not rely on what
// changed.
void BatchScreen::refresh() {
  const desktop::BatchController& c = *controller_;
  const Strings& s = *strings_;
  QStringList paths;
  for (const auto& file : c.files()) paths << file.path;
  // Rows are rebuilt only when the paths or their order changed. Progress and status updates keep
  // the existing widgets and go through refreshRow().
  if (paths != shownPaths_) rebuildRows();
  for (size_t i = 0; i < rows_.size(); ++i) refreshRow(i);

  protectSwitch_->setChecked(c.protect());
  reduceSwitch_->setChecked(c.reduce());
  for (QAbstractButton* radio : formatGroup_->buttons()) {
    // The group is exclusive, as is Qt's default, so unchecking the checked button has no effect;
    // checking another one is what releases it. Going from "txt" to "pdf", the call with false on
    // "txt" is ignored and the call with true on "pdf" then clears "txt".
    radio->setChecked(radio->property("format").toString() == c.format());
    radio->setEnabled(!c.working());
  }
  protectSwitch_->setEnabled(!c.working());
  reduceSwitch_->setEnabled(!c.working());

  // Cancelled is tested first, so its text wins while the controller still reports processing.
  working_->setText(c.cancelled() ? s.batch.cancelled : c.processing() ? s.working : QString());
  working_->setVisible(c.processing() || c.cancelled());
  // The maximum is at least 1 because QProgressBar shows a busy animation for the range 0 to 0.
  // The range is set before the value, since setValue() ignores values outside it: with an old
  // maximum of 2, a value of 3 out of 5 would be lost.
  progress_->setRange(0, std::max(1, c.filesToProcess()));
  progress_->setValue(c.filesDone());
  progress_->setFormat(s.batch.progress(c.filesDone(), c.filesToProcess()));
  progress_->setVisible(c.processing());
  cancel_->setVisible(c.processing());
  retry_->setVisible(c.cancelled() && !c.working());

  // When both limits are exceeded, only the batch limit is named.
  const QString limit = c.overBatchLimit() ? s.batch.batchLimit : c.overPageLimit() ? s.batch.pageLimit : QString();
  limitAlert_->setText(limit);
  limitAlert_->setVisible(!limit.isEmpty());
  QString alert;
  switch (c.notice()) {
    case desktop::BatchNotice::None: break;
    case desktop::BatchNotice::ExportBlocked: alert = s.exportBlocked; break;
    case desktop::BatchNotice::PlaceholdersChanged: alert = s.placeholdersChanged; break;
    case desktop::BatchNotice::NotFound: alert = s.errNotFound(c.noticeValue()); break;
  }
  alert_->setText(alert);
  alert_->setVisible(!alert.isEmpty());

  // The list is refreshed before outputsAllowed() is asked, because rebuilding its panels can end
  // a pending edit and so change the answer.
  reviewList_->refresh();
  const bool enabled = outputsAllowed();
  notice_->setVisible(c.readyCount() > 0);
  copyAll_->setText(c.protect() ? s.batch.copyAll : s.batch.copyAllUnprotected);
  copyAll_->setAccessibleName(copyAll_->text());
  copyAll_->setEnabled(enabled);
  download_->setEnabled(enabled && !c.saving());
  // Exactly one ready file gives the label for a single file; any other count, 0 included, gives
  // the one for a ZIP archive.
  download_->setText(c.readyCount() == 1 ? s.batch.saveOne : s.batch.saveZip);
  download_->setAccessibleName(download_->text());
  // The map box is shown only with protection on and at least one ready file. While a map is being
  // saved it stays visible but not ready.
  mapBox_->setVisible(c.protect() && c.readyCount() > 0);
  mapBox_->setReady(enabled && !c.savingMap());
}

// Joins the controller's own condition with the edit that only the review list knows about. The
// output actions ask again themselves instead of relying on the state of their buttons.
bool BatchScreen::outputsAllowed() const {
  return controller_->outputsEnabled() && !reviewList_->editPending();
}

void BatchScreen::copyAll() {
  if (!outputsAllowed()) return;
  // commit() comes before the text is read, and only Done lets the text reach the clipboard. A
  // full history or a block ends in a message, and NotReady leaves the status as it was.
  switch (controller_->commit()) {
    case desktop::Commit::Done:
      if (platform::copyText(controller_->joinedText())) {
        setStatus([](const Strings& s) { return s.copied + s.leaves; });
      } else {
        setStatus([](const Strings& s) { return s.copyFailed; });
      }
      break;
    case desktop::Commit::HistoryFull: setStatus([](const Strings& s) { return s.historyFull; }); break;
    case desktop::Commit::Blocked: setStatus([](const Strings& s) { return s.exportBlocked; }); break;
    case desktop::Commit::NotReady: break;
  }
}

void BatchScreen::download() {
  if (!outputsAllowed()) return;
  const QString path = dialogs::saveFile(this, controller_->downloadName());
  // An empty path means that no target was chosen, and nothing is saved. Otherwise the outcome
  // arrives later through the controller's downloadFinished signal.
  if (path.isEmpty()) return;
  controller_->saveDownload(path);
}

void BatchScreen::downloadFinished(desktop::BatchDownload outcome) {
  switch (outcome) {
    case desktop::BatchDownload::Saved: setStatus([](const Strings& s) { return s.leaves; }); break;
    case desktop::BatchDownload::Blocked: setStatus([](const Strings& s) { return s.exportBlocked; }); break;
    case desktop::BatchDownload::WriteFailed: setStatus([](const Strings& s) { return s.saveFailed; }); break;
  }
}

void BatchScreen::saveMap(const QString& passphrase) {
  // A request made while a map is still being saved is dropped, so two saves do not overlap.
  if (!outputsAllowed() || controller_->savingMap()) return;
  const QString path = dialogs::saveFile(this, controller_->mapFileName());
  if (path.isEmpty()) return;
  // Cleared only once a path is chosen, so closing the dialog keeps the earlier message on screen.
  setStatus(nullptr);
  controller_->saveMap(passphrase, path);
}

void BatchScreen::mapSaveFinished(desktop::MapSave outcome) {
  switch (outcome) {
    case desktop::MapSave::Saved:
      // The box is told only after a successful write; after a failure it gets no call and the
      // status line alone reports it.
      mapBox_->saved();
      setStatus([](const Strings& s) { return s.mapSaved; });
      break;
    case desktop::MapSave::Failed: setStatus([](const Strings& s) { return s.exportBlocked; }); break;
    case desktop::MapSave::WriteFailed: setStatus([](const Strings& s) { return s.saveFailed; }); break;
  }
}

void BatchScreen::showMessage(const QString& message) {
  // The finished text is captured by value and the string table ignored, so this message keeps its
  // wording when the language changes.
  setStatus([message](const Strings&) { return message; });
}

// Keeps the function, not just its text, so that retranslate() can produce the message again.
// Passing nullptr clears the message, and an empty text hides the label so that it takes no room
// in the layout.
void BatchScreen::setStatus(StatusText text) {
  statusText_ = std::move(text);
  status_->setText(statusText_ ? statusText_(*strings_) : QString());
  status_->setVisible(!status_->text().isEmpty());
}

}  // namespace tarvela::ui
