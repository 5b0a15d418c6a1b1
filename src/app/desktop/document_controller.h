// The single-document controller: the main loop of the Reduce screen.
//
// It holds the one current file (chosen, dropped or pasted), runs its
// analysis, builds the result automatically when the settings allow it,
// converts the result into output files (splitting it when a limit is set)
// and keeps every outcome in step with the user's latest action.
//
// Every pipeline step runs off the GUI thread. Each load, build and
// invalidation advances the Job generation; a step delivers its outcome with
// the generation it started with, and an outcome whose generation is stale is
// dropped. Output conversions carry a generation of their own and a stop
// signal, so a new format or result cancels the running split at once. The
// load's stop signal cancels OCR; cancelOcr() also updates the screen at once
// without waiting for the engine to notice.
//
// Thread-safety: a controller lives on the GUI thread; all its methods are
// called there. Workers reach it only through its mailbox. Failures never
// escape: they become the controller's notice (see notice()).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/desktop/document_engine.h"
#include "app/desktop/mailbox.h"
#include "core/language.h"

namespace tarvela::desktop {

// The largest input file read, and the largest document processed.
inline constexpr qint64 kMaxInputBytes = 157286400;  // 150 MiB
inline constexpr int kMaxPages = 500;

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
};

// A file to process: a path on disk, or pasted text held in memory.
struct DocumentSource {
  QString path;                                // empty for pasted text
  QString fileName;                            // shown and used to name the results
  qint64 size = 0;                             // bytes
  std::shared_ptr<const std::string> pasted;   // the bytes of pasted text
  quint64 id = 0;                              // identity: a new source is a new document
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
};

class DocumentController : public QObject {
  Q_OBJECT

 public:
  DocumentController(DocumentEngine engine, Language language, QObject* parent = nullptr);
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

  void setReduce(bool on);
  void setMode(const QString& mode);  // "snella", "fedele", "domanda"
  void setQuestion(const QString& question);
  void applyQuestion();
  void setSplitLimit(qint64 maxTokens);  // 0 = no splitting
  void setFormat(const QString& format);  // "md", "txt", "pdf"

  // The result editor has unsaved keystrokes: outputs stay disabled until
  // editOutput() delivers the text.
  void beginEdit();
  // The edited result text becomes the output; the conversion runs again.
  void editOutput(const QString& text);

  // --- state -------------------------------------------------------------
  bool hasFile() const { return file_.has_value(); }
  const DocumentSource& file() const { return *file_; }
  bool busy() const { return busy_; }
  Notice notice() const { return notice_; }
  const QString& failureText() const { return failureText_; }
  int noticePages() const { return noticePages_; }
  bool unreadable() const { return unreadable_; }
  bool passwordFailure() const { return passwordFailure_; }
  const OcrState& ocr() const { return ocr_; }

  const AnalysedDocument* document() const { return document_.get(); }
  bool hasResult() const { return result_.has_value(); }
  const BuiltResult& result() const { return *result_; }
  // Increases whenever a new result text is built (not on edits).
  quint64 resultSerial() const { return resultSerial_; }

  bool converting() const { return converting_; }
  int splitPercent() const { return splitPercent_; }  // -1 while not splitting
  const QString& conversionError() const { return conversionError_; }
  const std::vector<OutputFile>& files() const { return files_; }
  const QString& joinedText() const { return joinedText_; }
  // The token saving of what leaves the program: of the produced files once
  // they are ready, of the result text before.
  double savedPct() const;
  // The result may hold personal data the user should check before sharing.
  bool reviewNeeded() const;
  // Copy, download, send and drag are allowed.
  bool outputsEnabled() const;

  bool reduce() const { return reduce_; }
  const QString& mode() const { return mode_; }
  const QString& question() const { return question_; }
  qint64 splitLimit() const { return splitLimit_; }
  const QString& format() const { return format_; }
  Language language() const { return language_; }

 signals:
  // Anything shown may have changed.
  void stateChanged();
  // A new result text was built: the editor takes it.
  void resultTextChanged();
  // The document on screen changed: the frame drops its Session map.
  void sessionCleared();

 private:
  struct LoadOutcome;
  struct ConversionOutcome;

  void load(const DocumentSource& source);
  void finishLoad(quint64 generation, const std::shared_ptr<LoadOutcome>& outcome);
  void maybeAutoRun();
  void build();
  void invalidate();
  void startConversion();
  void cancelConversion();
  void clearDocumentState();
  void showFailure(const std::exception& failure);

  DocumentEngine engine_;
  Language language_;
  MailboxPtr mailbox_;

  std::optional<DocumentSource> file_;
  quint64 nextSourceId_ = 1;
  quint64 generation_ = 0;
  quint64 conversionGeneration_ = 0;
  std::stop_source loadStop_;
  std::stop_source conversionStop_;

  bool busy_ = false;
  bool autoRun_ = false;
  Notice notice_ = Notice::None;
  QString failureText_;
  int noticePages_ = 0;
  bool unreadable_ = false;
  bool passwordFailure_ = false;
  OcrState ocr_;

  std::shared_ptr<const AnalysedDocument> document_;
  QString usedMode_;
  std::optional<BuiltResult> result_;
  quint64 resultSerial_ = 0;

  bool converting_ = false;
  bool editPending_ = false;
  int splitPercent_ = -1;
  QString conversionError_;
  std::vector<OutputFile> files_;
  QString joinedText_;
  double savedPct_ = 0;
  bool reviewNeeded_ = false;

  bool reduce_ = true;
  QString mode_ = QStringLiteral("snella");
  QString question_;
  qint64 splitLimit_ = 0;
  QString format_ = QStringLiteral("md");
};

}  // namespace tarvela::desktop
