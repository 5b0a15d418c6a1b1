// The batch controller: several files chosen or dropped at once, prepared
// one after another as one batch (see app/batch.h) and released together.
//
// start() reads and prepares every file in turn on one worker: each file
// reports "processing" when its turn comes and its outcome (ready, limited,
// locked, failed with its reason) as soon as it is done, so the screen shows
// the batch moving. A file that fails never stops the others. Placeholders
// are numbered across the batch, and when the batch ends its one Session map,
// which restores the joined text of every ready file, becomes the frame's
// Session map. Copy and download first commit that map to its history, as
// everything that leaves the program does.
//
// Each start and cancel advances the batch generation and fires the running
// batch's stop signal: OCR and the pipeline stop within milliseconds and the
// outdated worker's outcome is dropped without touching the screen.
//
// Thread-safety: a controller lives on the GUI thread; all its methods are
// called there. Workers reach it only through its mailbox. Failures never
// escape: they become file states, the batch's loopFailed() or the outcome
// of downloadFinished.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/desktop/document_controller.h"
#include "app/desktop/document_engine.h"
#include "app/desktop/mailbox.h"
#include "app/desktop/session_state.h"
#include "core/language.h"

namespace tarvela {
struct BatchResult;
}

namespace tarvela::desktop {

enum class BatchFileStatus { Queued, Processing, Ready, Limited, Locked, Failed };

// One file of the batch as the screen lists it.
struct BatchFileRow {
  QString path;
  QString fileName;
  BatchFileStatus status = BatchFileStatus::Queued;
  QString reason;     // limited, locked and failed files: why, in the interface language
  int pageCount = 0;  // 0 while unknown
};

// Reads one file into its Document job, reduced and not yet detected, as
// the single-document screen reads it (PDF reader, OCR with the request's
// callbacks and stop signal, page limit). Called on a worker; may throw.
using BatchFileReader = std::function<DocumentJob(const AnalysisRequest&)>;

// The outcome of writing the batch's download.
enum class BatchDownload {
  Saved,
  Blocked,      // the archive could not be made (too large for a ZIP archive, no ready file)
  WriteFailed,  // the file could not be written there (nothing was left behind)
};

class BatchController : public QObject {
  Q_OBJECT

 public:
  // `session` is the frame's session state. REQUIRES: it outlives the
  // controller's last call.
  BatchController(BatchFileReader read, Language language, SessionState* session, QObject* parent = nullptr);
  ~BatchController() override;

  // Starts a new batch of these files (any earlier batch is cancelled). The
  // first 20 are processed; the rest are listed as over the batch limit.
  void start(const QStringList& paths);
  // Processes the same files again from the first.
  void retry() { start(paths_); }
  // Takes a file out of the batch and processes the others again from the
  // first (with none left the batch is empty).
  void remove(size_t index);
  // Stops the running batch: its files go back to "queued" and the Session
  // map is cleared.
  void cancel();

  const std::vector<BatchFileRow>& files() const { return rows_; }
  bool working() const { return working_; }
  bool cancelled() const { return cancelled_; }
  // Files finished so far, and the number the batch processes (at most 20).
  int filesDone() const { return filesDone_; }
  int filesToProcess() const;
  // OCR of the current file: pages recognised and pages to recognise (0 without OCR).
  int ocrDone() const { return ocrDone_; }
  int ocrToRecognise() const { return ocrToRecognise_; }
  bool overBatchLimit() const;
  bool overPageLimit() const;
  // The batch could not be joined into one restorable text: nothing may leave.
  bool loopFailed() const { return loopFailed_; }
  int readyCount() const;
  // Copy and download are allowed: the batch ended with a ready file.
  bool outputsEnabled() const;
  Language language() const { return language_; }

  // The ready files' texts, each with its header line, joined by blank lines.
  // REQUIRES: outputsEnabled().
  QString joinedText() const;
  // Adds the joined map to the Session map's history before the joined text
  // or the archive leaves the program; on Done the committed map is the
  // Session map.
  Commit commit();
  // "Tarvela.zip" with two or more ready files, else the one file's name
  // ("Document 2.md"). REQUIRES: outputsEnabled().
  QString downloadName() const;
  // Commits, then writes the download to `path` off the GUI thread, all or
  // nothing; downloadFinished reports the outcome.
  void saveDownload(const QString& path);
  bool saving() const { return saving_; }

 signals:
  void stateChanged();
  // The Session map was replaced (the batch ended, a commit).
  void sessionMapChanged();
  // The Session map was dropped (a new batch, a cancel).
  void sessionCleared();
  void downloadFinished(tarvela::desktop::BatchDownload outcome, const QString& path);

 private:
  void stopRunning();
  void clearSession();
  void finish(quint64 generation, std::shared_ptr<const BatchResult> result);

  BatchFileReader read_;
  Language language_;
  SessionState* session_;
  MailboxPtr mailbox_;

  QStringList paths_;
  std::vector<BatchFileRow> rows_;
  quint64 generation_ = 0;
  std::stop_source stop_;
  bool working_ = false;
  bool cancelled_ = false;
  bool loopFailed_ = false;
  bool saving_ = false;
  int filesDone_ = 0;
  int ocrDone_ = 0;
  int ocrToRecognise_ = 0;
  std::shared_ptr<const BatchResult> result_;
  std::optional<mask::History> committed_;  // the history as last committed for this batch
};

// The reader bound to the program's pipeline.
BatchFileReader pipelineBatchReader();

}  // namespace tarvela::desktop
