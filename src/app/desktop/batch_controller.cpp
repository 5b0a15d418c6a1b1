#include "app/desktop/batch_controller.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "app/batch.h"
#include "app/build_result.h"
#include "app/desktop/input_file.h"
#include "app/desktop/worker.h"
#include "app/pipeline.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/utf.h"
#include "mask/map_history.h"
#include "output/output_formats.h"
#include "output/zip_archive.h"

namespace tarvela::desktop {

namespace {

// The format every file of a batch is written in.
constexpr const char* kBatchFormat = "md";

std::u16string toU16(const QString& text) { return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }
QString fromU16(std::u16string_view text) { return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())); }

BatchFileStatus statusOf(BatchFileState state) {
  switch (state) {
    case BatchFileState::Ready: return BatchFileStatus::Ready;
    case BatchFileState::Limited: return BatchFileStatus::Limited;
    case BatchFileState::Locked: return BatchFileStatus::Locked;
    case BatchFileState::Failed: break;
  }
  return BatchFileStatus::Failed;
}

BatchOptions batchOptions(Language language) {
  BatchOptions options;
  options.protect = true;
  options.format = kBatchFormat;
  options.language = language;
  return options;
}

// The ready files' positions (from 1).
std::vector<size_t> readyPositions(const BatchResult& batch) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < batch.files.size(); ++i) {
    if (batch.files[i].state == BatchFileState::Ready) positions.push_back(i + 1);
  }
  return positions;
}

std::u16string singleFileName(size_t position, Language language) {
  const std::u16string word = language == Language::en ? u"Document " : u"Documento ";
  const std::u16string name = word + fromUtf8(std::to_string(position)) + u"." + fromUtf8(outputFormat(kBatchFormat).extension);
  return safeEntryNames({name}).front();
}

// The bytes of the download: the archive, or the one ready file.
std::string downloadBytes(const BatchResult& batch, Language language) {
  const std::vector<size_t> ready = readyPositions(batch);
  if (ready.size() == 1) return batch.files[ready.front() - 1].rendered.bytes;
  return makeBatchArchive(batch, batchOptions(language));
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
  ocrDone_ = ocrToRecognise_ = 0;
}

void BatchController::clearSession() {
  committed_.reset();
  session_->clear();
  emit sessionCleared();
}

void BatchController::start(const QStringList& paths) {
  stopRunning();
  paths_ = paths;
  rows_.clear();
  for (const QString& path : paths) rows_.push_back({path, QFileInfo(path).fileName(), BatchFileStatus::Queued, {}, 0});
  result_.reset();
  cancelled_ = false;
  loopFailed_ = false;
  filesDone_ = 0;
  clearSession();
  if (paths.isEmpty()) {
    emit stateChanged();
    return;
  }
  working_ = true;

  const quint64 generation = generation_;
  const std::stop_token stop = stop_.get_token();
  const MailboxPtr mailbox = mailbox_;
  const BatchFileReader read = read_;
  const Language language = language_;
  std::vector<std::u16string> names;
  for (const BatchFileRow& row : rows_) names.push_back(toU16(row.fileName));

  // Runs on the GUI thread, for the current batch only.
  auto onCurrent = [this, mailbox, generation](std::function<void()> change) {
    mailbox->post([this, generation, change = std::move(change)] {
      if (generation != generation_) return;
      change();
      emit stateChanged();
    });
  };

  startWorker([=, this] {
    const JobStopScope scope(stop);
    BatchOptions options = batchOptions(language);
    options.onFileDone = [&onCurrent, this](size_t index, const BatchFileResult& file) {
      BatchFileRow outcome{{}, {}, statusOf(file.state), QString::fromStdString(file.reason), file.pageCount};
      onCurrent([this, index, outcome] {
        BatchFileRow& row = rows_[index];
        row.status = outcome.status;
        row.reason = outcome.reason;
        row.pageCount = outcome.pageCount;
        filesDone_ = std::max(filesDone_, static_cast<int>(std::min(index + 1, kMaxBatchFiles)));
        ocrDone_ = ocrToRecognise_ = 0;
      });
    };
    const BatchReader readFile = [&](size_t index) {
      stopPoint();  // a cancelled batch goes no further, even after a file that failed on the signal
      onCurrent([this, index] { rows_[index].status = BatchFileStatus::Processing; });
      AnalysisRequest request;
      request.fileName = names[index];
      request.bytes = readInputFile(paths[static_cast<qsizetype>(index)]);
      if (isBlankInput(request.bytes)) throw Failure::noText();
      request.reduce = true;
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
  loopFailed_ = !result_;
  if (result_ && result_->anyReady()) {
    session_->registerProtectedOutput(std::make_shared<const mask::SessionMap>(result_->map), QStringLiteral("Tarvela"),
                                      static_cast<int>(countPlaceholders(result_->joinedText)));
    emit sessionMapChanged();
  }
  emit stateChanged();
}

void BatchController::remove(size_t index) {
  if (index >= static_cast<size_t>(paths_.size())) return;
  QStringList paths = paths_;
  paths.removeAt(static_cast<qsizetype>(index));
  start(paths);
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

bool BatchController::outputsEnabled() const { return !working_ && result_ && result_->anyReady(); }

QString BatchController::joinedText() const { return fromU16(result_->joinedText); }

Commit BatchController::commit() {
  if (!outputsEnabled()) return Commit::NotReady;
  mask::SessionMap joined = result_->map;
  if (committed_) joined.originals = committed_;
  mask::SessionMap committed;
  try {
    committed = mask::commitReleased(joined, {&joined});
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
  if (ready.size() == 1) return fromU16(singleFileName(ready.front(), language_));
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
      const std::string bytes = downloadBytes(*result, language);
      QSaveFile file(path);
      const bool written = file.open(QIODevice::WriteOnly) &&
                           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                           file.commit();
      if (!written) outcome = BatchDownload::WriteFailed;  // QSaveFile leaves nothing behind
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

BatchFileReader pipelineBatchReader() { return analyseDocumentJob; }

}  // namespace tarvela::desktop
