#include "ui/batch_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/platform.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

using desktop::BatchFileStatus;

namespace {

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

QString indexed(const char* name, size_t index) { return QString::fromLatin1(name) + QString::number(index); }

}  // namespace

BatchScreen::BatchScreen(desktop::BatchFileReader read, Language language, desktop::SessionState* session,
                         QWidget* parent)
    : QWidget(parent),
      strings_(strings(language)),
      controller_(new desktop::BatchController(std::move(read), language, session, this)) {
  setObjectName(QStringLiteral("batchScreen"));
  const Strings& s = strings_;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(14);

  auto* heading = makeLabel(QStringLiteral("batchHeading"), QStringLiteral("title"), this);
  heading->setText(s.batch.heading);
  auto* intro = makeLabel(QStringLiteral("batchIntro"), QStringLiteral("muted"), this);
  intro->setText(s.batch.intro);
  page->addWidget(heading);
  page->addWidget(intro);

  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("batchCard"));
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);

  dropZone_ = new DropZone(s, card);
  // Object names stay unique across the window: the single-document screen has a drop zone too.
  dropZone_->setObjectName(QStringLiteral("batchDropZone"));
  for (QObject* part : dropZone_->findChildren<QObject*>()) {
    if (!part->objectName().isEmpty()) part->setObjectName(QStringLiteral("batch-") + part->objectName());
  }
  dropZone_->showFile(s.batch.yourFiles, QString());
  connect(dropZone_, &DropZone::activated, this, [this] {
    openPaths(dialogs::openFiles(this, strings_.chooseFiles,
                                 QStringLiteral("PDF, DOCX, TXT, MD (*.pdf *.docx *.txt *.md *.markdown)")));
  });
  connect(dropZone_, &DropZone::filesDropped, this, [this](const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
      if (url.isLocalFile()) paths << url.toLocalFile();
    }
    openPaths(paths);
  });
  layout->addWidget(dropZone_);

  fileList_ = new QWidget(card);
  fileList_->setObjectName(QStringLiteral("batchFileList"));
  fileList_->setAccessibleName(s.batch.yourFiles);
  fileListLayout_ = new QVBoxLayout(fileList_);
  fileListLayout_->setContentsMargins(0, 0, 0, 0);
  fileListLayout_->setSpacing(6);
  layout->addWidget(fileList_);

  working_ = makeLabel(QStringLiteral("batchWorking"), QStringLiteral("muted"), card);
  progress_ = new QProgressBar(card);
  progress_->setObjectName(QStringLiteral("batchProgress"));
  cancel_ = makeButton(QStringLiteral("batchCancel"), s.cancel, QString(), card);
  connect(cancel_, &QPushButton::clicked, controller_, &desktop::BatchController::cancel);
  retry_ = makeButton(QStringLiteral("batchRetryAll"), s.batch.tryAgain, QString(), card);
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
  notice_->setText(s.reviewNeeded);
  resultLayout->addWidget(notice_);
  auto* actions = new QHBoxLayout;
  copyAll_ = makeButton(QStringLiteral("batchCopyAll"), s.batch.copyAll, QStringLiteral("primary"), results_);
  connect(copyAll_, &QPushButton::clicked, this, &BatchScreen::copyAll);
  download_ = makeButton(QStringLiteral("batchDownload"), s.batch.downloadZip, QString(), results_);
  connect(download_, &QPushButton::clicked, this, &BatchScreen::download);
  auto* newFile = makeButton(QStringLiteral("batchNewFile"), s.newFile, QString(), results_);
  connect(newFile, &QPushButton::clicked, this, &BatchScreen::newFileRequested);
  actions->addWidget(copyAll_);
  actions->addWidget(download_);
  actions->addWidget(newFile);
  actions->addStretch(1);
  resultLayout->addLayout(actions);
  page->addWidget(results_);

  status_ = makeLabel(QStringLiteral("batchStatus"), QStringLiteral("status"), this);
  page->addWidget(status_);
  page->addStretch(1);

  connect(controller_, &desktop::BatchController::stateChanged, this, &BatchScreen::refresh);
  connect(controller_, &desktop::BatchController::downloadFinished, this,
          [this](desktop::BatchDownload outcome, const QString&) { downloadFinished(outcome); });
  refresh();
}

void BatchScreen::start(const QStringList& paths) {
  setStatus(QString());
  controller_->start(paths);
}

void BatchScreen::openPaths(const QStringList& paths) {
  const auto [files, folder] = splitOpenedPaths(paths);
  if (files.isEmpty()) {
    if (folder) setStatus(strings_.errFolder);
    return;
  }
  if (files.size() == 1) {
    controller_->cancel();
    emit singleFileRequested(files.first());
    return;
  }
  start(files);
}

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
    Row row{frame, makeLabel(indexed("batchFileName-", i), QStringLiteral("strong"), frame),
            makeLabel(indexed("batchFileState-", i), QStringLiteral("muted"), frame),
            makeLabel(indexed("batchFileReason-", i), QStringLiteral("alert"), frame),
            makeButton(indexed("batchRetry-", i), strings_.batch.tryAgain, QString(), frame)};
    row.name->setText(files[i].fileName);
    text->addWidget(row.name);
    text->addWidget(row.meta);
    text->addWidget(row.reason);
    line->addLayout(text, 1);
    line->addWidget(row.retry);
    connect(row.retry, &QPushButton::clicked, controller_, &desktop::BatchController::retry);
    auto* remove = makeButton(indexed("batchRemove-", i), QStringLiteral("×"), QString(), frame);
    remove->setAccessibleName(strings_.batch.removeFile(files[i].fileName));
    connect(remove, &QPushButton::clicked, this, [this, i] {
      setStatus(QString());
      controller_->remove(i);
      if (controller_->files().empty()) emit newFileRequested();
    });
    line->addWidget(remove);
    fileListLayout_->addWidget(frame);
    rows_.push_back(row);
  }
}

void BatchScreen::refreshRow(size_t index) {
  const desktop::BatchFileRow& file = controller_->files()[index];
  const Row& row = rows_[index];
  const QString pages = file.pageCount > 0 ? strings_.pageCount(file.pageCount) : strings_.pagesUnknown;
  row.meta->setText(pages + QStringLiteral(" · ") + stateText(strings_, file));
  const bool withReason = file.status == BatchFileStatus::Failed || file.status == BatchFileStatus::Locked;
  row.reason->setText(withReason ? file.reason : QString());
  row.reason->setVisible(withReason);
  row.retry->setVisible(file.status == BatchFileStatus::Failed && !controller_->working());
}

void BatchScreen::refresh() {
  const desktop::BatchController& c = *controller_;
  const Strings& s = strings_;
  QStringList paths;
  for (const auto& file : c.files()) paths << file.path;
  if (paths != shownPaths_) rebuildRows();
  for (size_t i = 0; i < rows_.size(); ++i) refreshRow(i);

  working_->setText(c.cancelled() ? s.batch.cancelled : c.working() ? s.working : QString());
  working_->setVisible(c.working() || c.cancelled());
  progress_->setRange(0, std::max(1, c.filesToProcess()));
  progress_->setValue(c.filesDone());
  progress_->setFormat(s.batch.progress(c.filesDone(), c.filesToProcess()));
  progress_->setVisible(c.working());
  cancel_->setVisible(c.working());
  retry_->setVisible(c.cancelled() && !c.working());

  const QString limit = c.overBatchLimit() ? s.batch.batchLimit : c.overPageLimit() ? s.batch.pageLimit : QString();
  limitAlert_->setText(limit);
  limitAlert_->setVisible(!limit.isEmpty());
  alert_->setText(c.loopFailed() ? s.exportBlocked : QString());
  alert_->setVisible(c.loopFailed());

  const bool ready = c.outputsEnabled();
  notice_->setVisible(c.readyCount() > 0);
  copyAll_->setEnabled(ready);
  download_->setEnabled(ready && !c.saving());
  download_->setText(c.readyCount() == 1 ? s.download : s.batch.downloadZip);
  download_->setAccessibleName(download_->text());
}

void BatchScreen::copyAll() {
  switch (controller_->commit()) {
    case desktop::Commit::Done:
      setStatus(platform::copyText(controller_->joinedText()) ? strings_.copied + strings_.leaves : strings_.copyFailed);
      break;
    case desktop::Commit::HistoryFull: setStatus(strings_.historyFull); break;
    case desktop::Commit::Blocked: setStatus(strings_.exportBlocked); break;
    case desktop::Commit::NotReady: break;
  }
}

void BatchScreen::download() {
  if (!controller_->outputsEnabled()) return;
  const QString path = dialogs::saveFile(this, controller_->downloadName());
  if (path.isEmpty()) return;
  controller_->saveDownload(path);
}

void BatchScreen::downloadFinished(desktop::BatchDownload outcome) {
  switch (outcome) {
    case desktop::BatchDownload::Saved: setStatus(strings_.leaves); break;
    case desktop::BatchDownload::Blocked: setStatus(strings_.exportBlocked); break;
    case desktop::BatchDownload::WriteFailed: setStatus(strings_.saveFailed); break;
  }
}

void BatchScreen::setStatus(const QString& text) {
  status_->setText(text);
  status_->setVisible(!text.isEmpty());
}

}  // namespace tarvela::ui
