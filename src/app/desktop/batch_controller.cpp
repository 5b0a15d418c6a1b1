#include "app/desktop/batch_controller.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <unordered_set>

#include "app/batch.h"
#include "app/build_result.h"
#include "app/desktop/batch_maps.h"
#include "app/desktop/batch_review.h"
#include "app/desktop/input_file.h"
#include "app/desktop/qt_text.h"
#include "app/desktop/save_files.h"
#include "app/desktop/worker.h"
#include "app/error_message.h"
#include "app/pipeline.h"
#include "core/crypto.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/utf.h"
#include "mask/map_file.h"
#include "mask/map_history.h"
#include "mask/restore.h"
#include "output/file_names.h"
#include "output/receipt.h"

namespace tarvela::desktop {

namespace {


BatchFileStatus statusOf(BatchFileState state) {
  switch (state) {
    case BatchFileState::Ready: return BatchFileStatus::Ready;
    case BatchFileState::Limited: return BatchFileStatus::Limited;
    case BatchFileState::Locked: return BatchFileStatus::Locked;
    case BatchFileState::Failed: break;
  }
  return BatchFileStatus::Failed;
}

// The reason of a listed file, made again in `language`.
QString reasonOf(const BatchFileRow& row, Language language) {
  BatchFileResult file;
  switch (row.status) {
    case BatchFileStatus::Limited: file.state = BatchFileState::Limited; break;
    case BatchFileStatus::Locked: file.state = BatchFileState::Locked; break;
    case BatchFileStatus::Failed: file.state = BatchFileState::Failed; break;
    default: return {};
  }
  file.failure = row.failure;
  return QString::fromStdString(batchReason(file, language));
}

// The ready files' positions (from 1).
std::vector<size_t> readyPositions(const BatchResult& batch) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < batch.files.size(); ++i) {
    if (batch.files[i].state == BatchFileState::Ready) positions.push_back(i + 1);
  }
  return positions;
}

// The files of the download at `path`: the archive, or the one ready file
// with its Receipt beside it.
std::vector<FileToSave> downloadFiles(const BatchResult& batch, const QString& path, Language language) {
  const std::vector<size_t> ready = readyPositions(batch);
  if (ready.size() != 1) {
    BatchOptions options;
    options.language = language;
    return {{path, makeBatchArchive(batch, options)}};
  }
  const BatchFileResult& file = batch.files[ready.front() - 1];
  const QFileInfo info(path);
  const std::u16string base = toU16(info.completeBaseName());
  auto beside = [&](const std::u16string& name) { return info.dir().filePath(toQString(name)); };
  return {{path, file.rendered.bytes},
          {beside(receiptFileName(base, "md", language)), toUtf8(receiptToMarkdown(file.receipt, language))},
          {beside(receiptFileName(base, "json", language)), receiptToJson(file.receipt)}};
}

}  // namespace

BatchController::BatchController(BatchFileReader read, Language language, SessionState* session, QObject* parent)
    : QObject(parent),
      read_(std::move(read)),
      language_(language),
      session_(session),
      mailbox_(std::make_shared<Mailbox>(this)) {}

BatchController::~BatchController() {
  mailbox_->close();
  stop_.request_stop();
}

void BatchController::stopRunning() {
  ++generation_;
  stop_.request_stop();
  stop_ = std::stop_source();
  working_ = false;
  rendering_ = false;
  ocrDone_ = ocrToRecognise_ = 0;
}

void BatchController::clearSession() {
  session_->clear();
  emit sessionCleared();
}

void BatchController::setNotice(BatchNotice notice, const QString& value) {
  notice_ = notice;
  noticeValue_ = value;
}

void BatchController::start(const QStringList& paths) {
  paths_ = paths;
  protect_ = true;
  reduce_ = true;
  format_ = QStringLiteral("md");
  sourceId_ = mask::newSourceId();
  processedBefore_ = false;
  reviewedJobs_.clear();
  runningEntries_.reset();
  committed_.reset();
  process();
}

void BatchController::process() {
  stopRunning();
  rows_.clear();
  for (const QString& path : paths_) rows_.push_back({path, QFileInfo(path).fileName(), BatchFileStatus::Queued, {}, 0, {}});
  result_.reset();
  ++textsSerial_;
  cancelled_ = false;
  setNotice(BatchNotice::None);
  editBlocked_ = false;
  superseded_.clear();
  filesDone_ = 0;
  clearSession();
  if (paths_.isEmpty()) {
    emit stateChanged();
    return;
  }
  working_ = true;

  const quint64 generation = generation_;
  const std::stop_token stop = stop_.get_token();
  const MailboxPtr mailbox = mailbox_;
  const BatchFileReader read = read_;
  const QStringList paths = paths_;
  std::vector<std::u16string> names;
  for (const BatchFileRow& row : rows_) names.push_back(toU16(row.fileName));
  BatchOptions options;
  options.protect = protect_;
  options.reduce = reduce_;
  options.format = format_.toStdString();
  options.language = language_;
  options.sourceId = sourceId_;
  options.startEntries = runningEntries_;
  options.earlierFilesProcessed = processedBefore_;
  for (const QString& path : paths_) {
    const auto cached = reviewedJobs_.find(path);
    options.cachedJobs.push_back(cached == reviewedJobs_.end() ? nullptr : cached->second);
  }
  processedBefore_ = true;

  // Runs on the GUI thread, for the current batch only.
  auto onCurrent = [this, mailbox, generation](std::function<void()> change) {
    mailbox->post([this, generation, change = std::move(change)] {
      if (generation != generation_) return;
      change();
      emit stateChanged();
    });
  };

  startWorker([=, this, options = std::move(options)]() mutable {
    const JobStopScope scope(stop);
    options.onFileDone = [&onCurrent, this](size_t index, const BatchFileResult& file) {
      BatchFileRow outcome{{}, {}, statusOf(file.state), QString::fromStdString(file.reason), file.pageCount, file.failure};
      onCurrent([this, index, outcome] {
        BatchFileRow& row = rows_[index];
        row.status = outcome.status;
        row.reason = outcome.reason;
        row.pageCount = outcome.pageCount;
        row.failure = outcome.failure;
        filesDone_ = std::max(filesDone_, static_cast<int>(std::min(index + 1, kMaxBatchFiles)));
        ocrDone_ = ocrToRecognise_ = 0;
      });
    };
    const BatchReader readFile = [&](size_t index, bool reduce) {
      stopPoint();  // a cancelled batch goes no further, even after a file that failed on the signal
      onCurrent([this, index] { rows_[index].status = BatchFileStatus::Processing; });
      AnalysisRequest request;
      request.fileName = names[index];
      request.bytes = readInputFile(paths[static_cast<qsizetype>(index)]);
      if (isBlankInput(request.bytes)) throw Failure::noText();
      request.reduce = reduce;
      request.mode = "snella";
      request.detect = false;
      request.checkPageCount = checkPageLimit;
      request.stop = stop;
      request.onOcrStart = [&onCurrent, this](int toRecognise, int total) {
        checkPageLimit(total);
        checkPageLimit(toRecognise);
        onCurrent([this, toRecognise] {
          ocrToRecognise_ = toRecognise;
          ocrDone_ = 0;
        });
      };
      request.onOcrProgress = [&onCurrent, this](int done, int toRecognise) {
        onCurrent([this, done, toRecognise] {
          ocrDone_ = done;
          ocrToRecognise_ = toRecognise;
        });
      };
      DocumentJob job = read(request);
      checkPageLimit(job.pageCount);
      return job;
    };
    std::shared_ptr<const BatchResult> result;
    try {
      result = std::make_shared<const BatchResult>(runBatch(names, readFile, options));
    } catch (const JobStopped&) {
      return;  // cancelled or superseded: whoever stopped it has moved on
    } catch (const std::exception&) {
      // The batch could not be joined: result stays empty and nothing may leave.
    }
    mailbox->post([this, generation, result] { finish(generation, result); });
  });
  emit stateChanged();
}

void BatchController::finish(quint64 generation, std::shared_ptr<const BatchResult> result) {
  if (generation != generation_) return;
  working_ = false;
  ocrDone_ = ocrToRecognise_ = 0;
  filesDone_ = filesToProcess();
  result_ = std::move(result);
  ++textsSerial_;
  if (!result_) {
    setNotice(BatchNotice::ExportBlocked);
  } else {
    runningEntries_ = result_->runningEntries;
    publishSession();
  }
  emit stateChanged();
}

void BatchController::publishSession() {
  if (!protect_ || !result_ || !result_->anyReady()) {
    if (session_->map()) clearSession();
    return;
  }
  try {
    auto map = std::make_shared<const mask::SessionMap>(combinedBatchMap(*result_, committed_, superseded_));
    session_->registerProtectedOutput(std::move(map), QStringLiteral("Tarvela"),
                                      static_cast<int>(countPlaceholders(result_->joinedText)));
    emit sessionMapChanged();
  } catch (const std::exception&) {
    setNotice(BatchNotice::ExportBlocked);
  }
}

void BatchController::remove(size_t index) {
  if (index >= static_cast<size_t>(paths_.size())) return;
  reviewedJobs_.erase(paths_[static_cast<qsizetype>(index)]);
  paths_.removeAt(static_cast<qsizetype>(index));
  process();
}

void BatchController::cancel() {
  if (!working_) return;
  stopRunning();
  cancelled_ = true;
  filesDone_ = 0;
  for (BatchFileRow& row : rows_) {
    if (row.status == BatchFileStatus::Processing) row.status = BatchFileStatus::Queued;
  }
  clearSession();
  emit stateChanged();
}

void BatchController::setProtect(bool on) {
  if (on == protect_ || working()) return;
  protect_ = on;
  process();
}

void BatchController::setReduce(bool on) {
  if (on == reduce_ || working()) return;
  reduce_ = on;
  reviewedJobs_.clear();  // reviewed jobs hold the text as reduced (or not) before
  process();
}

void BatchController::setFormat(const QString& format) {
  if (format == format_ || working()) return;
  const QString previous = format_;
  format_ = format;
  if (!result_ || !result_->anyReady()) {
    emit stateChanged();
    return;
  }
  rendering_ = true;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const BatchResult> current = result_;
  const std::string chosen = format.toStdString();
  startWorker([=, this] {
    std::shared_ptr<const BatchResult> rendered;
    try {
      auto next = std::make_shared<BatchResult>(*current);
      for (BatchFileResult& file : next->files) {
        if (file.state == BatchFileState::Ready) renderArtifact(file, chosen);
      }
      joinBatch(*next);
      rendered = std::move(next);
    } catch (const std::exception&) {
      // The files stay as they were, in the previous format.
    }
    mailbox->post([=, this] {
      if (generation != generation_) return;
      rendering_ = false;
      if (rendered) {
        setNotice(BatchNotice::None);
        adoptFiles(rendered);
      } else {
        format_ = previous;
        setNotice(BatchNotice::ExportBlocked);
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

void BatchController::adoptFiles(std::shared_ptr<const BatchResult> result) {
  result_ = std::move(result);
  ++textsSerial_;
  publishSession();
}

void BatchController::setLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  for (BatchFileRow& row : rows_) row.reason = reasonOf(row, language_);
  emit stateChanged();
}

const BatchFileResult* BatchController::readyFile(size_t index) const {
  if (!result_ || index >= result_->files.size()) return nullptr;
  const BatchFileResult& file = result_->files[index];
  return file.state == BatchFileState::Ready ? &file : nullptr;
}

std::shared_ptr<const mask::SessionMap> BatchController::fileMap(size_t index) const {
  // The snapshot shares the batch's lifetime: the panel may keep it.
  const std::shared_ptr<const BatchResult> result = result_;
  return std::shared_ptr<const mask::SessionMap>(result, &result->files[index].map);
}

std::vector<std::u16string> BatchController::reviewValues(size_t index) const {
  const BatchFileResult& file = result_->files[index];
  std::vector<std::u16string> values;
  std::unordered_set<std::u16string> seen;
  auto add = [&](const std::u16string& value) {
    if (seen.insert(value).second) values.push_back(value);
  };
  for (const detect::Span& span : file.job->spans) add(span.value);
  for (const auto& [placeholder, entry] : file.map.entries) {
    add(entry.value);
    for (const std::u16string& variant : entry.variants) add(variant);
  }
  return values;
}

void BatchController::editFile(size_t index, const QString& text) {
  const BatchFileResult* file = readyFile(index);
  if (!file || working()) return;
  const std::u16string edited = toU16(text);
  if (edited == file->rendered.text) return;
  if (!mask::samePlaceholders(file->rendered.text, edited)) {
    editBlocked_ = true;
    setNotice(BatchNotice::PlaceholdersChanged);
    emit stateChanged();
    return;
  }
  rendering_ = true;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const BatchResult> current = result_;
  startWorker([=, this] {
    std::shared_ptr<const BatchResult> next;
    try {
      auto changed = std::make_shared<BatchResult>(*current);
      BatchFileResult& target = changed->files[index];
      target.sourceMap = mask::rebase(target.rendered.text, edited, target.map);
      target.sourceText = edited;
      renderArtifact(target, target.format);
      joinBatch(*changed);
      next = std::move(changed);
    } catch (const std::exception&) {
    }
    mailbox->post([=, this] {
      if (generation != generation_) return;
      rendering_ = false;
      if (next) {
        // Every file's map as it was shown stays restorable.
        for (const BatchFileResult& before : current->files) {
          if (before.state == BatchFileState::Ready) superseded_.push_back(before.map);
        }
        editBlocked_ = false;
        setNotice(BatchNotice::None);
        adoptFiles(next);
      } else {
        editBlocked_ = true;
        setNotice(BatchNotice::ExportBlocked);
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

void BatchController::toggleValue(size_t index, const QString& value) { runReview(index, value, std::nullopt); }

void BatchController::addValue(size_t index, const QString& value, const QString& category) {
  runReview(index, value, category.toStdString());
}

void BatchController::runReview(size_t index, const QString& value, std::optional<std::string> category) {
  const BatchFileResult* file = readyFile(index);
  if (!file || working()) return;
  rendering_ = true;
  const quint64 generation = generation_;
  const MailboxPtr mailbox = mailbox_;
  const std::shared_ptr<const BatchResult> current = result_;
  const std::u16string v = toU16(value);
  const QString path = paths_[static_cast<qsizetype>(index)];
  startWorker([=, this] {
    auto review = std::make_shared<BatchReview>();
    try {
      *review = reviewBatchFile(current->files[index], v, category);
    } catch (const std::exception&) {
      review->outcome = BatchReviewOutcome::Blocked;
    }
    mailbox->post([=, this] {
      if (generation != generation_) return;
      rendering_ = false;
      switch (review->outcome) {
        case BatchReviewOutcome::Changed:
          reviewedJobs_[path] = review->job;
          process();
          return;
        case BatchReviewOutcome::Blocked: setNotice(BatchNotice::ExportBlocked); break;
        case BatchReviewOutcome::NotFound: setNotice(BatchNotice::NotFound, value.trimmed()); break;
        case BatchReviewOutcome::Ignored: break;
      }
      emit stateChanged();
    });
  });
  emit stateChanged();
}

int BatchController::filesToProcess() const { return static_cast<int>(std::min(rows_.size(), kMaxBatchFiles)); }

bool BatchController::overBatchLimit() const { return rows_.size() > kMaxBatchFiles; }

bool BatchController::overPageLimit() const {
  for (size_t i = 0; i < rows_.size() && i < kMaxBatchFiles; ++i) {
    if (rows_[i].status == BatchFileStatus::Limited) return true;
  }
  return false;
}

int BatchController::readyCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                        [](const BatchFileRow& row) { return row.status == BatchFileStatus::Ready; }));
}

bool BatchController::outputsEnabled() const {
  return !working() && !editBlocked_ && result_ && result_->anyReady();
}

QString BatchController::joinedText() const { return toQString(result_->joinedText); }

Commit BatchController::commit() {
  if (!outputsEnabled()) return Commit::NotReady;
  if (!protect_) return Commit::Done;  // nothing to restore: no Session map
  mask::SessionMap committed;
  try {
    committed = committedBatchMap(*result_, committed_, superseded_);
  } catch (const Failure& failure) {
    return failure.kind() == FailureKind::OriginalHistoryFull ? Commit::HistoryFull : Commit::Blocked;
  } catch (const std::exception&) {
    return Commit::Blocked;
  }
  committed_ = committed.originals;
  session_->replaceMap(std::make_shared<const mask::SessionMap>(std::move(committed)));
  emit sessionMapChanged();
  return Commit::Done;
}

QString BatchController::downloadName() const {
  const std::vector<size_t> ready = readyPositions(*result_);
  if (ready.size() == 1) return toQString(batchEntryName(result_->files[ready.front() - 1], ready.front(), language_));
  return QStringLiteral("Tarvela.zip");
}

void BatchController::saveDownload(const QString& path) {
  if (!outputsEnabled() || saving_) return;
  if (commit() != Commit::Done) {
    emit downloadFinished(BatchDownload::Blocked, path);
    return;
  }
  saving_ = true;
  const std::shared_ptr<const BatchResult> result = result_;
  const MailboxPtr mailbox = mailbox_;
  const Language language = language_;
  startWorker([=, this] {
    BatchDownload outcome = BatchDownload::Saved;
    try {
      if (!saveFiles(downloadFiles(*result, path, language))) outcome = BatchDownload::WriteFailed;
    } catch (const std::exception&) {
      outcome = BatchDownload::Blocked;
    }
    mailbox->post([this, outcome, path] {
      saving_ = false;
      emit downloadFinished(outcome, path);
      emit stateChanged();
    });
  });
  emit stateChanged();
}

QString BatchController::mapFileName() const { return toQString(tarvela::mapFileName(u"Tarvela", language_)); }

void BatchController::saveMap(const QString& passphrase, const QString& path) {
  if (!outputsEnabled() || !protect_ || savingMap_) return;
  auto secret = std::make_shared<std::u16string>(toU16(passphrase));
  const Commit committed = commit();
  if (committed != Commit::Done || !session_->map()) {
    wipe(*secret);
    emit mapSaveFinished(MapSave::Failed, QString());
    return;
  }
  savingMap_ = true;
  const SessionMapPtr map = session_->map();
  const MailboxPtr mailbox = mailbox_;
  const Language language = language_;
  startWorker([=, this] {
    const MapSaveResult saved = saveEncryptedMap(*map, *secret, path, language);
    mailbox->post([=, this] {
      savingMap_ = false;
      if (saved.outcome == MapSave::Saved && session_->map() && session_->map()->entries == map->entries) {
        session_->mapSaved();
      }
      emit mapSaveFinished(saved.outcome, saved.failureText);
      emit stateChanged();
    });
  });
  emit stateChanged();
}

BatchFileReader pipelineBatchReader() { return analyseDocumentJob; }

}  // namespace tarvela::desktop
