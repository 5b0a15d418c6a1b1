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
// The settings (protect, reduce, output format) apply to every file. A
// change of protect or reduce, a removed file, a retry or a review change
// processes the batch again from the first file; files the user changed by
// review reuse their reviewed job (switching reduce forgets those), and the
// numbering of the earlier run carries over. A new format renders every
// ready file again from the Markdown it was made from, without running the
// pipeline. An edit of a file's text is kept when it carries the file's
// Placeholders; otherwise the outputs stay blocked until it does.
//
// Each start and cancel advances the batch generation and fires the running
// batch's stop signal: OCR and the pipeline stop within milliseconds and the
// outdated worker's outcome is dropped without touching the screen.
//
// Thread-safety: a controller lives on the GUI thread; all its methods are
// called there. Workers reach it only through its mailbox. Failures never
// escape: they become file states, the batch's notice() or the outcome of
// downloadFinished and mapSaveFinished.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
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
struct BatchFileResult;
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
  std::exception_ptr failure;  // what the reason is made from (null for the batch limit)
};

// What the batch view tells the user besides the files' own states.
enum class BatchNotice {
  None,
  ExportBlocked,        // the version cannot be kept for reliable restoration
  PlaceholdersChanged,  // an edit changed a file's Placeholders: outputs blocked until it is undone
  NotFound,             // noticeValue() does not appear in the file
};

// Reads one file into its Document job, reduced and not yet detected, as
// the single-document screen reads it (PDF reader, OCR with the request's
// callbacks and stop signal, page limit). Called on a worker; may throw.
using BatchFileReader = std::function<DocumentJob(const AnalysisRequest&)>;

// The outcome of writing the batch's download.
enum class BatchDownload {
  Saved,
  Blocked,      // the archive could not be made (too large for a ZIP archive, no ready file)
  WriteFailed,  // the files could not be written there (nothing was left behind)
};

class BatchController : public QObject {
  Q_OBJECT

 public:
  // `session` is the frame's session state. REQUIRES: it outlives the
  // controller's last call.
  BatchController(BatchFileReader read, Language language, SessionState* session, QObject* parent = nullptr);
  ~BatchController() override;

  // Starts a new batch of these files (any earlier batch is cancelled), with
  // the settings as at start (protect and reduce on, Markdown). The first 20
  // are processed; the rest are listed as over the batch limit.
  void start(const QStringList& paths);
  // Processes the same files again from the first.
  void retry() { process(); }
  // Takes a file out of the batch and processes the others again from the
  // first (with none left the batch is empty).
  void remove(size_t index);

  // Settings. Protect and reduce process the batch again; a format renders
  // the ready files again (on failure the previous format comes back with
  // the export-blocked notice). Ignored while working().
  void setProtect(bool on);
  void setReduce(bool on);
  void setFormat(const QString& format);  // "md", "txt", "pdf"
  bool protect() const { return protect_; }
  bool reduce() const { return reduce_; }
  const QString& format() const { return format_; }
  // Later reasons, names and headers in this language; the rows' reasons
  // are made again at once.
  void setLanguage(Language language);

  // Review of a ready file (`index` in files()), from its review panel.
  // An edited text is kept when it carries the file's Placeholders, else the
  // outputs are blocked (editBlocked()). A toggled or added value reprocesses
  // the batch with the file's reviewed job. Ignored while working().
  void editFile(size_t index, const QString& text);
  void toggleValue(size_t index, const QString& value);
  void addValue(size_t index, const QString& value, const QString& category);

  // The ready file at `index`, or null.
  const BatchFileResult* readyFile(size_t index) const;
  // Its map as a shared snapshot (for its review panel) and the values its
  // panel marks when they stand in clear: its Spans' values and every value
  // and variant of its map. REQUIRES: readyFile(index).
  std::shared_ptr<const mask::SessionMap> fileMap(size_t index) const;
  std::vector<std::u16string> reviewValues(size_t index) const;
  // Grows whenever the ready files' texts change (a run, a format, an edit).
  quint64 textsSerial() const { return textsSerial_; }
  // Stops the running batch: its files go back to "queued" and the Session
  // map is cleared.
  void cancel();

  const std::vector<BatchFileRow>& files() const { return rows_; }
  // Processing runs, or a format or edit is being rendered.
  bool working() const { return working_ || rendering_; }
  bool processing() const { return working_; }
  bool cancelled() const { return cancelled_; }
  // Files finished so far, and the number the batch processes (at most 20).
  int filesDone() const { return filesDone_; }
  int filesToProcess() const;
  // OCR of the current file: pages recognised and pages to recognise (0 without OCR).
  int ocrDone() const { return ocrDone_; }
  int ocrToRecognise() const { return ocrToRecognise_; }
  bool overBatchLimit() const;
  bool overPageLimit() const;
  BatchNotice notice() const { return notice_; }
  const QString& noticeValue() const { return noticeValue_; }
  bool editBlocked() const { return editBlocked_; }
  int readyCount() const;
  // Copy and download are allowed: the batch ended with a ready file, nothing
  // works and no edit is blocked.
  bool outputsEnabled() const;
  Language language() const { return language_; }

  // The ready files' texts, each with its header line, joined by blank lines.
  // REQUIRES: outputsEnabled().
  QString joinedText() const;
  // Adds the joined map (and the maps superseded by edits) to the Session
  // map's history before the joined text or the archive leaves the program;
  // on Done, with protection, the committed map is the Session map.
  Commit commit();
  // "Tarvela.zip" with two or more ready files, else the one file's name
  // ("Document 2.md"). REQUIRES: outputsEnabled().
  QString downloadName() const;
  // Commits, then writes the download to `path` off the GUI thread, all or
  // nothing: the archive, or the one ready file with its Receipt beside it
  // (".receipt.md" and ".receipt.json" after the file's base name);
  // downloadFinished reports the outcome.
  void saveDownload(const QString& path);
  bool saving() const { return saving_; }

  // "Tarvela.tarvela-map.json" ("Tarvela.tarvela-mappa.json" in Italian).
  QString mapFileName() const;
  // Commits, encrypts the Session map with the passphrase and writes the Map
  // file to `path` off the GUI thread, all or nothing; the passphrase is
  // wiped once used. mapSaveFinished reports the outcome; on Saved the map
  // counts as saved. REQUIRES: outputsEnabled() and protect().
  void saveMap(const QString& passphrase, const QString& path);
  bool savingMap() const { return savingMap_; }

 signals:
  void stateChanged();
  // The Session map was replaced (the batch ended, a commit).
  void sessionMapChanged();
  // The Session map was dropped (a new batch, a cancel).
  void sessionCleared();
  void downloadFinished(tarvela::desktop::BatchDownload outcome, const QString& path);
  void mapSaveFinished(tarvela::desktop::MapSave outcome, const QString& failureText);

 private:
  void process();
  void stopRunning();
  void clearSession();
  void finish(quint64 generation, std::shared_ptr<const BatchResult> result);
  // Hands the combined map to the frame (with protection) or clears it.
  void publishSession();
  // A new set of ready files replaces the current one (format, edit).
  void adoptFiles(std::shared_ptr<const BatchResult> result);
  void runReview(size_t index, const QString& value, std::optional<std::string> category);
  void setNotice(BatchNotice notice, const QString& value = QString());

  BatchFileReader read_;
  Language language_;
  SessionState* session_;
  MailboxPtr mailbox_;

  QStringList paths_;
  std::vector<BatchFileRow> rows_;
  quint64 generation_ = 0;
  std::stop_source stop_;
  bool working_ = false;
  bool rendering_ = false;  // a format or an edit is being rendered, or a review worked out
  bool cancelled_ = false;
  bool saving_ = false;
  bool savingMap_ = false;
  BatchNotice notice_ = BatchNotice::None;
  QString noticeValue_;
  bool editBlocked_ = false;

  bool protect_ = true;
  bool reduce_ = true;
  QString format_ = QStringLiteral("md");
  std::string sourceId_;  // the batch's document identity, drawn once per batch
  bool processedBefore_ = false;  // a run of this batch has started before
  // The jobs the user changed by review, per file path.
  std::map<QString, std::shared_ptr<const DocumentJob>> reviewedJobs_;
  std::optional<mask::MapEntries> runningEntries_;  // of the last finished run
  std::vector<mask::SessionMap> superseded_;        // files' maps replaced by edits
  quint64 textsSerial_ = 0;
  int filesDone_ = 0;
  int ocrDone_ = 0;
  int ocrToRecognise_ = 0;
  std::shared_ptr<const BatchResult> result_;
  std::optional<mask::History> committed_;  // the history as last committed for this batch
};

// The reader bound to the program's pipeline.
BatchFileReader pipelineBatchReader();

}  // namespace tarvela::desktop
