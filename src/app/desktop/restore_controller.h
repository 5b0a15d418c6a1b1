// The Restore section's state and work, without widgets: the assistant's
// reply, the map its values come from (the session's map or a Map file
// opened with its passphrase), the restoration and the restored file.
//
// Reading a file, decrypting a Map file, restoring and rendering run on
// worker threads. Every change of an input bumps a generation; an outcome
// started under an older generation is dropped, so what is shown always
// belongs to the inputs on screen. Destroying the controller discards
// pending work (a worker that finishes later touches nothing).
//
// The passphrase is never kept: the screen passes it to restore(), the
// worker wipes its copy after use, and only whether one is typed is known
// here. Nothing of a reply, a map or a value is logged.
//
// Thread-safety: GUI thread only; signals are emitted on the GUI thread.
// Never throws: failures become the texts of error() and mapError().
#pragma once

#include <QObject>
#include <exception>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/document_controller.h"
#include "app/desktop/mailbox.h"
#include "app/desktop/session_state.h"
#include "core/language.h"
#include "mask/documents.h"
#include "mask/restore.h"

namespace tarvela {
class PdfReader;
}

namespace tarvela::desktop {

// The largest reply file and Map file read (150 MiB).
inline constexpr qint64 kMaxRestoreFileBytes = 157'286'400;

class RestoreController : public QObject {
  Q_OBJECT

 public:
  // Why restoration is not offered for the map in use.
  enum class Blocked { none, multipleDocuments, legacyDocument };
  // What an error line says: a failure's mapped text, or one of the
  // screen's own messages (the screen words them).
  enum class Problem { none, failure, noText, fileUnreadable, mapUnreadable, mapNeeded };
  struct Message {
    Problem problem = Problem::none;
    std::exception_ptr failure;  // Problem::failure only
    explicit operator bool() const { return problem != Problem::none; }
    // The failure's message in `language` (worded when shown, so that it
    // follows a change of language).
    QString failureText(Language language) const;
  };

  explicit RestoreController(Language language, QObject* parent = nullptr);
  ~RestoreController() override;

  // --- Inputs ---

  // The interface language changed: messages and file names made from now
  // on follow it; the restored result and the messages shown stay as made.
  void setLanguage(Language language);

  // The session's map changed (a new protected result, a commit) or was
  // dropped (null). Ticks "use current map" again unless a Map file was
  // loaded since the last change.
  void setSession(SessionMapPtr map, const QString& documentName);
  // The text in the reply area was edited. Keeps the loaded file's name and
  // kind while any text remains.
  void editReply(const QString& text);
  // Text dropped or pasted as a whole: it becomes the reply, kind "md".
  void useDroppedText(const QString& text);
  // Reads a reply file in the background, or a Map file when its name ends
  // in ".json" (any case).
  void openFile(const QString& path);
  // Reads a Map file in the background.
  void loadMapFile(const QString& path);
  void setUseCurrentMap(bool use);
  // The passphrase field changed; only its being non-empty is kept.
  void passphraseEdited(bool nonEmpty);
  // "original", "md", "txt", "pdf" or "docx".
  void setFormat(const QString& format);
  // Restores the reply with the map in use (decrypting the Map file with
  // `passphrase` first when needed). REQUIRES: canRestore().
  void restore(const QString& passphrase);

  // --- State ---

  const QString& replyText() const { return replyText_; }
  const QString& replyName() const { return replyName_; }
  const QString& replyKind() const { return replyKind_; }
  const QString& format() const { return format_; }
  bool hasSessionMap() const { return session_ != nullptr; }
  // The checkbox state ("use current map").
  bool useCurrentMap() const { return useCurrentMap_; }
  // The checkbox is ticked and there is a session map to use.
  bool usingCurrentMap() const { return useCurrentMap_ && session_; }
  bool mapFileLoaded() const { return mapFile_ != nullptr; }
  const QString& mapFileName() const { return mapFileName_; }
  bool mapOpened() const { return openedMap_ != nullptr; }
  // The session's map when used, else the opened Map file's map, else null.
  SessionMapPtr mapInUse() const;
  Blocked blocked() const { return blocked_; }
  // The one document of the map in use, when restoration is possible with it.
  const std::optional<mask::MapDocument>& document() const { return document_; }
  // The name the document is listed with.
  QString documentName(const QString& fallbackPrefix) const;
  // The reply has Placeholders and there is neither a session map nor a Map file.
  bool showNoMapBanner() const;
  bool reading() const;
  bool restoring() const { return restoring_; }
  bool canRestore() const;

  const std::optional<mask::RestoreResult>& result() const { return result_; }
  // Changes whenever a new result (or none) is set.
  quint64 resultSerial() const { return resultSerial_; }
  const std::optional<OutputFile>& outputFile() const { return outputFile_; }
  // The error line and the map-file error line.
  const Message& error() const { return error_; }
  const Message& mapError() const { return mapError_; }

 signals:
  // Anything shown may have changed.
  void changed();
  // A file's text became the reply: the reply area shows it.
  void replyLoaded(const QString& text);

 private:
  void inputsChanged();  // clears the result and invalidates running work
  void clearResult();
  void refreshDocument();

  Language language_;
  MailboxPtr mailbox_;
  std::shared_ptr<PdfReader> pdfReader_;

  SessionMapPtr session_;
  QString sessionDocumentName_;
  bool useCurrentMap_ = true;
  bool mapLoadedSinceSession_ = false;

  QString replyText_;
  QString replyName_;
  QString replyKind_ = QStringLiteral("md");
  QString format_ = QStringLiteral("original");

  std::shared_ptr<const std::string> mapFile_;
  QString mapFileName_;
  SessionMapPtr openedMap_;
  bool passphraseTyped_ = false;

  Blocked blocked_ = Blocked::none;
  std::optional<mask::MapDocument> document_;

  quint64 generation_ = 0;      // bumped by every change of an input
  quint64 readGeneration_ = 0;  // bumped by every new reply
  quint64 mapGeneration_ = 0;   // bumped by every new Map file
  bool readingReply_ = false;
  bool readingMap_ = false;
  bool restoring_ = false;

  std::optional<mask::RestoreResult> result_;
  quint64 resultSerial_ = 0;
  std::optional<OutputFile> outputFile_;
  Message error_;
  Message mapError_;
};

}  // namespace tarvela::desktop
