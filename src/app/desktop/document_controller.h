// The single-document controller: the main loop of the Reduce screen.
//
// It holds the one current file (chosen, dropped or pasted), runs its
// analysis, builds the result automatically when the settings allow it,
// converts the result into output files (splitting it when a limit is set)
// and keeps every outcome in step with the user's latest action.
//
// With Protect on, the result is the masked text and its Session map. The
// controller hands each protected result's map to the frame's SessionState
// (the Restore screen reads it there), keeps the review of the document in a
// ReviewState and runs the review operations on it, and commits the map of
// whatever leaves the program (copy, save, drag, send) to the map's history
// before the caller lets it leave.
//
// Every pipeline step runs off the GUI thread. Each load, build and
// invalidation advances the Job generation; a step delivers its outcome with
// the generation it started with, and an outcome whose generation is stale is
// dropped. Loads and builds also carry a stop signal that their successor
// fires: a superseded job stops within milliseconds, even in the middle of
// reduction or detection, and gives its worker back. Output conversions carry
// a generation and a stop signal of their own, so a new format or result
// cancels the running split at once. The load's stop signal also cancels OCR;
// cancelOcr() updates the screen at once without waiting for the engine.
//
// Thread-safety: a controller lives on the GUI thread; all its methods are
// called there. Workers reach it only through its mailbox. Failures never
// escape: they become the controller's notice (see notice()).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/desktop/document_engine.h"
#include "app/desktop/mailbox.h"
#include "app/desktop/map_saving.h"
#include "app/desktop/review_state.h"
#include "app/desktop/session_state.h"
#include "detect/dictionary/subjects.h"
#include "core/language.h"
#include "ingest/input_limits.h"

namespace tarvela::desktop {

// The largest input file read, and the largest document processed.
inline constexpr qint64 kMaxInputBytes = static_cast<qint64>(limits::kMaxInputBytes);
inline constexpr int kMaxPages = limits::kMaxDocumentPages;

// What the controller tells the user after a failed step.
enum class Notice {
  None,
  Failure,         // failureText() holds errorMessage of the failure
  NoText,          // no readable text in the file
  NoTextAfterOcr,  // nothing readable even after OCR
  OcrCancelled,    // the user cancelled recognition
  OcrFailed,       // recognition started but could not finish
  TooManyPages,    // noticePages() holds the approximate page count
  UnreadableFile,  // the file could not be opened or read
  NotFound,        // noticeValue() does not appear in the text
};

// The outcome of committing what leaves the program to the map's history.
enum class Commit {
  Done,         // the action may go ahead
  HistoryFull,  // the history is full: the action must not happen
  Blocked,      // the version cannot be kept for restoration: the action must not happen
  NotReady,     // the outputs are not enabled
};

// The outcome of writing the encrypted map.
// A file to process: a path on disk, or pasted text held in memory.
struct DocumentSource {
  QString path;                                // empty for pasted text
  QString fileName;                            // shown and used to name the results
  qint64 size = 0;                             // bytes
  std::shared_ptr<const std::string> pasted;   // the bytes of pasted text
  quint64 id = 0;                              // identity: a new source is a new document
  std::string sourceId;  // "src2:…", given on the file's first result and kept for the session
};

struct OcrState {
  bool active = false;
  int toRecognise = 0;
  int total = 0;
  int done = 0;
};

struct OutputFile {
  QString name;
  QByteArray bytes;
  QString mime;
  QString text;  // the text the file shows
  std::shared_ptr<const mask::SessionMap> map;  // re-pointed at this file's text (with Protect on)
  int64_t claudeTokens = -1;  // the file's Claude token count (-1: not counted)
};

// The files made from one result in one format, with what they need to
// leave the program.
struct OutputSet {
  std::vector<OutputFile> files;
  QString joinedText;  // the files' texts joined by a blank line
  mask::SessionMap map;  // re-pointed at joinedText, with the history as last committed
  Receipt receipt;       // with one fingerprint per file
  double savedPct = 0;
  TokenFigures tokens;  // of the joined text
  bool reviewNeeded = false;
};

class DocumentController : public QObject {
  Q_OBJECT

 public:
  // `session` is the frame's session state; REQUIRES: it outlives the
  // controller's last call. Without one the controller keeps its own.
  DocumentController(DocumentEngine engine, Language language, QObject* parent = nullptr,
                     SessionState* session = nullptr);
  ~DocumentController() override;

  // --- actions -----------------------------------------------------------
  // Loads a file from disk (a new document: reduce switched back on).
  void loadFile(const QString& path);
  // Loads pasted text as a text file named for the interface language.
  void loadText(const QString& text);
  // New file / remove file: back to the empty state.
  void reset();
  // Fires the load's cancellation signal and shows "Recognition cancelled.".
  void cancelOcr();

  void setProtect(bool on);
  void setReduce(bool on);
  void setMode(const QString& mode);  // "snella", "fedele", "domanda"
  void setQuestion(const QString& question);
  void applyQuestion();
  void setSplitLimit(qint64 maxTokens);  // 0 = no splitting
  void setFormat(const QString& format);  // "md", "txt", "pdf"

  // The result editor has unsaved keystrokes: outputs stay disabled until
  // editOutput() delivers the text.
  void beginEdit();
  // The user has edited the result text (delivered or still being typed):
  // a rebuild from the document would discard it.
  bool hasEditedText() const { return edited_ != nullptr || editPending_; }
  // The edited result text becomes the output when it carries the output's
  // Placeholders (the map is re-pointed at it and the conversion runs
  // again); otherwise the outputs stay blocked (placeholdersChanged()).
  // The check runs off the GUI thread.
  void editOutput(const QString& text);

  // Review operations on the text the user sees (`editorText`, the result
  // as shown in the editor, possibly edited). They run off the GUI thread;
  // a change rebuilds the result.
  void toggleValue(const QString& value, const QString& editorText);
  void addValue(const QString& value, const QString& category, const QString& editorText);
  // A subject's variant confirmed: `occurrences` are the variant's spans as
  // proposals() gives them (ignored once the text under review changed).
  // Loading the file again clears the confirmed subjects.
  void confirmVariant(const QString& term, const QString& type, const QString& value,
                      const detect::SpanList& occurrences);

  // Commit before anything leaves: the whole map (copy, send), every part's
  // map (download) or one part's map (a tile's click or drag). On Done the
  // updated map is the Session map and the caller may let the text leave.
  Commit commitWhole();
  Commit commitParts();
  Commit commitPart(size_t index);

  // Encrypts the current Session map with a passphrase and writes the Map
  // file to `path`, off the GUI thread; mapSaveFinished reports the outcome.
  // REQUIRES: outputsEnabled() and protect().
  void saveMap(const QString& passphrase, const QString& path);
  bool savingMap() const { return savingMap_; }

  // The Receipt of the current files, as Markdown and as JSON (indented by
  // two spaces), and their file names. REQUIRES: outputsEnabled().
  QByteArray receiptMarkdown() const;
  QByteArray receiptJson() const;
  QString receiptFileName(const QString& extension) const;
  QString mapFileName() const;

  // --- state -------------------------------------------------------------
  bool hasFile() const { return file_.has_value(); }
  const DocumentSource& file() const { return *file_; }
  bool busy() const { return busy_; }
  Notice notice() const { return notice_; }
  // errorMessage of the failure, in the language now in use.
  QString failureText() const;
  const QString& noticeValue() const { return noticeValue_; }
  int noticePages() const { return noticePages_; }
  bool unreadable() const { return unreadable_; }
  bool passwordFailure() const { return passwordFailure_; }
  const OcrState& ocr() const { return ocr_; }

  const AnalysedDocument* document() const { return document_.get(); }
  bool hasResult() const { return result_ != nullptr; }
  // The result as built (before any edit of the text).
  const BuiltResult& result() const { return *result_; }
  // The output the files are made from: the edited text once an edit was
  // accepted, otherwise the built output.
  const std::u16string& output() const;
  const ReviewState& review() const { return *review_; }
  SessionState& session() { return *session_; }
  // Increases whenever a new result text is built (not on edits).
  quint64 resultSerial() const { return resultSerial_; }

  bool converting() const { return converting_; }
  int splitPercent() const { return splitPercent_; }  // -1 while not splitting
  // errorMessage of the conversion's failure (empty without one), in the
  // language now in use.
  QString conversionError() const;
  // The conversion could not keep the version for reliable restoration.
  bool exportBlocked() const { return exportBlocked_; }
  const std::vector<OutputFile>& files() const;
  const QString& joinedText() const;
  // The edited text's Placeholders differ from the output's.
  bool placeholdersChanged() const { return placeholdersChanged_; }
  // The token saving of what leaves the program: of the produced files once
  // they are ready, of the result text before.
  double savedPct() const;
  // The token figures of what leaves the program, once the files are made
  // (absent before, or when the engine does not count them).
  std::optional<TokenFigures> tokenFigures() const;
  // The result may hold personal data the user should check before sharing.
  bool reviewNeeded() const;
  // Copy, download, send and drag are allowed.
  bool outputsEnabled() const;

  bool protect() const { return protect_; }
  bool reduce() const { return reduce_; }
  const QString& mode() const { return mode_; }
  const QString& question() const { return question_; }
  qint64 splitLimit() const { return splitLimit_; }
  const QString& format() const { return format_; }
  Language language() const { return language_; }
  // The interface language changed: messages, the pasted text's name, the
  // Receipt's notice and the names of files made from now on follow it. The
  // result stays as built (no rebuild, edits kept); the parts of a split
  // output are renamed with the new part word.
  void setLanguage(Language language);

  // --- the user's lists ------------------------------------------------------
  // The additional entries (one per line, optionally "=CATEGORY") reach
  // detection with applyEntries() or the next file; the subjects (one per
  // line) give proposals at once, worked out off the GUI thread. Both texts
  // stay when the file changes or is removed.
  void setDictionaryText(const QString& text);
  void setSubjectsText(const QString& text);
  // "Apply entries to document": analyses the current file again with the
  // entries. Does nothing without a file or while busy.
  void applyEntries();
  // Loads the current file again, as after a cancelled or failed load.
  // Does nothing without a file or while busy.
  void reload();
  // A saved dictionary chosen: both texts replaced, the confirmed subjects
  // cleared and the current file (if any) analysed again with the entries.
  void useDictionary(const QString& subjectsText, const QString& dictionaryText);
  const QString& dictionaryText() const { return dictionaryText_; }
  const QString& subjectsText() const { return subjectsText_; }
  // The subject proposals for the document under review and the subjects
  // text (none without either); proposalsSerial() grows when they change.
  const std::vector<detect::SubjectProposal>& proposals() const { return proposals_; }
  quint64 proposalsSerial() const { return proposalsSerial_; }
  // The values behind the person and company Placeholders of the protected
  // output, distinct, in order of first appearance (none without one).
  QStringList confirmedNames() const;

 signals:
  // Anything shown may have changed.
  void stateChanged();
  // A new result text was built: the editor takes it.
  void resultTextChanged();
  // The document on screen changed: the frame drops its Session map.
  void sessionCleared();
  // The Session map was replaced (a protected result, a ready output set, a commit).
  void sessionMapChanged();
  void mapSaveFinished(tarvela::desktop::MapSave outcome, const QString& failureText);

 private:
  struct LoadOutcome;
  struct Edited;

  void load(const DocumentSource& source);
  void finishLoad(quint64 generation, const std::shared_ptr<LoadOutcome>& outcome);
  void maybeAutoRun();
  void build();
  void invalidate();
  void startConversion();
  void cancelConversion();
  void clearDocumentState();
  // Fires the running build's stop signal and makes a fresh one.
  void stopBuild();
  // The inputs of the subject proposals changed: work them out again (one
  // worker at a time; a change while one runs starts another after it).
  void proposeSubjects();
  void startProposals();
  void showFailure(const std::exception& failure);
  void runReview(std::function<ReviewState::Result(const ReviewState&, const ReviewTarget&)> operation,
                 const QString& editorText, const QString& value);
  Commit commit(const std::vector<const mask::SessionMap*>& released);
  const mask::SessionMap& currentMap() const;
  QString baseName() const;

  DocumentEngine engine_;
  Language language_;
  MailboxPtr mailbox_;
  std::unique_ptr<SessionState> ownSession_;
  SessionState* session_;

  std::optional<DocumentSource> file_;
  quint64 nextSourceId_ = 1;
  quint64 generation_ = 0;
  quint64 conversionGeneration_ = 0;
  std::stop_source loadStop_;
  // Names the files of `set` made from `baseName` in `format`, with the part
  // word of the language in use.
  void nameParts(OutputSet& set, const std::u16string& baseName, const std::string& format) const;
  // The Receipt of the output set with its notice in the language in use.
  // REQUIRES: an output set.
  Receipt receipt() const;

  std::stop_source buildStop_;
  std::stop_source conversionStop_;

  bool busy_ = false;
  bool autoRun_ = false;
  Notice notice_ = Notice::None;
  std::exception_ptr failure_;  // behind Notice::Failure
  QString noticeValue_;
  int noticePages_ = 0;
  bool unreadable_ = false;
  bool passwordFailure_ = false;
  OcrState ocr_;

  std::shared_ptr<const AnalysedDocument> document_;
  QString usedMode_;
  std::shared_ptr<const ReviewState> review_;
  std::shared_ptr<const BuiltResult> result_;
  std::shared_ptr<const Edited> edited_;  // the accepted edit of the output, if any
  quint64 resultSerial_ = 0;
  quint64 editSerial_ = 0;
  bool placeholdersChanged_ = false;
  std::optional<mask::History> committed_;  // the history as last committed for this file
  bool savingMap_ = false;

  bool converting_ = false;
  bool editPending_ = false;
  int splitPercent_ = -1;
  std::exception_ptr conversionFailure_;
  bool exportBlocked_ = false;
  std::shared_ptr<const OutputSet> outputSet_;

  bool protect_ = true;
  bool reduce_ = true;
  QString mode_ = QStringLiteral("snella");
  QString question_;
  qint64 splitLimit_ = 0;
  QString format_ = QStringLiteral("md");

  QString dictionaryText_;
  QString subjectsText_;
  std::vector<detect::SubjectProposal> proposals_;
  std::shared_ptr<const ReviewState> proposalsReview_;  // the review the proposals were made for
  quint64 proposalsSerial_ = 0;
  quint64 proposalsWanted_ = 0;  // grows with every change of their inputs
  bool proposing_ = false;
};

}  // namespace tarvela::desktop
