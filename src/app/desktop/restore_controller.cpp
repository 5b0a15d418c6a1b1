/*
 * Holds the inputs for turning a reply back into clear text and runs the slow parts on workers.
 * Each slow method copies its inputs and a generation number into a worker, which posts its
 * outcome through the mailbox; the posted callback compares the number again and only then touches
 * members. Three counters keep the outcomes apart: one for reading a reply, one for reading a map
 * file and one for restoring. Changes that affect the output go through inputsChanged(), and those
 * that may switch the map in use are followed by refreshDocument(), which derives document_ and
 * blocked_ from it.
 */
#include "app/desktop/restore_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/desktop/qt_text.h"
#include "app/desktop/worker.h"
#include "app/error_message.h"
#include "core/failure.h"
#include "ingest/extract_document.h"
#include "ingest/pdf/pdf_reader.h"
#include "mask/map_file.h"
#include "output/file_names.h"
#include "output/render_output.h"

namespace tarvela::desktop {

namespace {

// What reading one file gave: its bytes, or the message to show instead.
struct ReadFile {
  std::string bytes;
  RestoreController::Message message;
};

// Reports failures in the message instead of throwing, so callers test the message before using
// the bytes.
ReadFile readFile(const QString& path) {
  ReadFile out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.message.problem = RestoreController::Problem::fileUnreadable;
    return out;
  }
  // Tested before the buffer is allocated. A file of exactly 157,286,400 bytes is accepted, one
  // byte more is refused.
  if (file.size() > kMaxRestoreFileBytes) {
    // Stored as an exception although nothing is thrown here, so failureText() can word it like
    // any other failure.
    out.message = {RestoreController::Problem::failure, std::make_exception_ptr(Failure::inputTooLarge("bytes"))};
    return out;
  }
  out.bytes.resize(static_cast<size_t>(file.size()));
  qint64 done = 0;
  while (done < file.size()) {
    const qint64 got = file.read(out.bytes.data() + done, file.size() - done);
    if (got <= 0) break;
    done += got;
  }
  // Fewer bytes than the file's size, or data left over, counts as unreadable, so a partial reply
  // or map is not passed on.
  if (done != file.size() || !file.atEnd()) {
    out.bytes.clear();
    out.message.problem = RestoreController::Problem::fileUnreadable;
  }
  return out;
}

// True when the text of a Map file has the shape of one: a JSON object of
// format "tarvela-map", version 1, with text fields iv, ct and kdf.salt.
// Whether it decrypts is known only with the passphrase.
bool looksLikeMapFile(const std::string& text) {
  // With exceptions turned off, malformed JSON comes back as a discarded value. The worker in
  // loadMapFile() has no try block and relies on this.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  // Gives null for an absent key, which is why each test below checks the pointer before the type,
  // and the type before the value.
  const auto field = [&json](const char* key) { return json.contains(key) ? &json.at(key) : nullptr; };
  const auto* format = field("format");
  const auto* version = field("v");
  const auto* iv = field("iv");
  const auto* ct = field("ct");
  const auto* kdf = field("kdf");
  if (!format || !format->is_string() || format->get<std::string>() != "tarvela-map") return false;
  if (!version || !version->is_number() || version->get<double>() != 1) return false;
  if (!iv || !iv->is_string() || !ct || !ct->is_string()) return false;
  return kdf && kdf->is_object() && kdf->contains("salt") && kdf->at("salt").is_string();
}

bool hasPlaceholderLikeText(const QString& text) {
  // Needs letters, at most one separator, then digits, all in square brackets: "[Name_12]", "[name
  // 3]" and "[X1]" match, "[12]" and "[Name]" do not. Compiled once, on first use.
  static const QRegularExpression pattern(QStringLiteral("\\[[A-Za-z]+[_\\- ]?\\d+\\]"));
  return pattern.match(text).hasMatch();
}

bool looksLikePdf(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == '%' && bytes[1] == 'P'; }

bool hasVisibleByte(const std::string& bytes) {
  // The cast matters where char is signed: bytes of 128 and above, as in UTF-8 letters, would be
  // negative and count as blank.
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// The single document a map must hold to restore with it, or why not.
RestoreController::Blocked blockedBy(const std::vector<mask::MapDocument>& documents) {
  if (documents.size() > 1) return RestoreController::Blocked::multipleDocuments;
  // A map without documents is reported as legacy too. Testing for empty first keeps front()
  // valid.
  if (documents.empty() || documents.front().legacy) return RestoreController::Blocked::legacyDocument;
  return RestoreController::Blocked::none;
}

// Null maps and maps without documents both give nullopt, so setSession() sees them as equal.
std::optional<std::string> firstSource(const SessionMapPtr& map) {
  if (!map) return std::nullopt;
  const auto documents = mask::documentsOf(*map);
  if (documents.empty()) return std::nullopt;
  return documents.front().source;
}

}  // namespace

QString RestoreController::Message::failureText(Language language) const {
  // Only Problem::failure carries an exception; the other problems give an empty string here.
  if (!failure) return {};
  try {
    // Rethrowing is the way to get from an exception_ptr back to the std::exception that
    // errorMessage() needs.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return QString::fromStdString(errorMessage(error, language));
  }
}

RestoreController::RestoreController(Language language, QObject* parent)
    : QObject(parent),
      language_(language),
      mailbox_(std::make_shared<Mailbox>(this)),
      pdfReader_(std::make_shared<PdfReader>()) {}

// Workers share ownership of the mailbox, so it can outlive the controller. Closing it keeps their
// callbacks, which use this, from running afterwards.
RestoreController::~RestoreController() { mailbox_->close(); }

SessionMapPtr RestoreController::mapInUse() const {
  if (usingCurrentMap()) return session_;
  return openedMap_;
}

// The session's name wins, then the name stored in the map, then the prefix with "1": "Document "
// gives "Document 1".
QString RestoreController::documentName(const QString& fallbackPrefix) const {
  if (!document_) return {};
  if (usingCurrentMap() && !sessionDocumentName_.isEmpty()) return sessionDocumentName_;
  if (document_->name && !document_->name->empty()) return toQString(*document_->name);
  return fallbackPrefix + QStringLiteral("1");
}

bool RestoreController::showNoMapBanner() const {
  // Looks at session_ itself, not at the checkbox, so an unticked session map still hides the
  // banner.
  return !session_ && !mapFile_ && hasPlaceholderLikeText(replyText_);
}

bool RestoreController::canRestore() const {
  if (reading() || restoring_ || blocked_ != Blocked::none || replyText_.isEmpty()) return false;
  // A map file needs a typed passphrase, while the session's map needs none.
  return usingCurrentMap() || (mapFile_ && passphraseTyped_);
}

bool RestoreController::reading() const { return readingReply_ || readingMap_; }

void RestoreController::clearResult() {
  // The serial moves only if there was a result to drop, so clearing twice does not signal a
  // second change.
  if (result_) ++resultSerial_;
  result_.reset();
  outputFile_.reset();
  error_ = {};
}

// The bumped generation makes a running restoration's callback return early, before it could reset
// restoring_, so the flag is reset here.
void RestoreController::inputsChanged() {
  ++generation_;
  restoring_ = false;
  clearResult();
}

// Must run after any change of session_, openedMap_ or useCurrentMap_. With no map in use, as with
// a map file not yet decrypted, nothing is blocked and there is no document.
void RestoreController::refreshDocument() {
  const SessionMapPtr map = mapInUse();
  document_.reset();
  blocked_ = Blocked::none;
  if (!map) return;
  const auto documents = mask::documentsOf(*map);
  blocked_ = blockedBy(documents);
  if (blocked_ == Blocked::none) document_ = documents.front();
}

void RestoreController::setLanguage(Language language) {
  if (language == language_) return;
  language_ = language;
  emit changed();
}

void RestoreController::setSession(SessionMapPtr map, const QString& documentName) {
  if (map == session_ && documentName == sessionDocumentName_) return;
  // Taken before session_ is replaced, so that dropping the map that was in use still clears the
  // result made with it.
  const bool wasInUse = usingCurrentMap();
  const bool newDocument = !map || firstSource(map) != firstSource(session_);
  session_ = std::move(map);
  sessionDocumentName_ = session_ ? documentName : QString();
  // A new protected document is what the user most likely restores next; a
  // newer map of the same document leaves a loaded Map file in use.
  if (newDocument && session_) mapLoadedSinceSession_ = false;
  if (session_ && !mapLoadedSinceSession_) useCurrentMap_ = true;
  if (wasInUse || usingCurrentMap()) inputsChanged();
  refreshDocument();
  emit changed();
}

void RestoreController::editReply(const QString& text) {
  // An edit that leaves the text as it was keeps the result and any running read.
  if (text == replyText_) return;
  replyText_ = text;
  if (replyText_.isEmpty()) {
    replyName_.clear();
    replyKind_ = QStringLiteral("md");
  }
  // Makes a file read still under way stale, so it cannot overwrite what was typed. Its callback
  // will not reset readingReply_, hence the next line.
  ++readGeneration_;
  readingReply_ = false;
  inputsChanged();
  emit changed();
}

void RestoreController::useDroppedText(const QString& text) {
  replyText_ = text;
  replyName_.clear();
  replyKind_ = QStringLiteral("md");
  ++readGeneration_;
  readingReply_ = false;
  inputsChanged();
  emit replyLoaded(replyText_);
  emit changed();
}

void RestoreController::openFile(const QString& path) {
  if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) {
    loadMapFile(path);
    return;
  }
  const quint64 reading = ++readGeneration_;
  readingReply_ = true;
  // Clears the old result at once, but the old reply text stays until the new one has been read,
  // and remains if reading fails.
  inputsChanged();
  emit changed();
  const QString fileName = QFileInfo(path).fileName();
  startWorker([=, this, mailbox = mailbox_, reader = pdfReader_] {
    Message message;
    QString text;
    QString kind;
    try {
      ReadFile file = readFile(path);
      message = file.message;
      if (!message && !hasVisibleByte(file.bytes)) message.problem = Problem::noText;
      if (!message) {
        const IngestedDocument document =
            extractDocument(toU16(fileName), file.bytes, looksLikePdf(file.bytes) ? reader.get() : nullptr, nullptr);
        std::u16string joined;
        // Pages are separated by one blank line, with none before the first or after the last.
        for (size_t i = 0; i < document.pages.size(); ++i) {
          if (i > 0) joined += u"\n\n";
          joined += document.pages[i];
        }
        text = toQString(joined);
        kind = QString::fromStdString(document.kind);
        // A file can have visible bytes and still yield no text, so the extracted text is tested
        // as well.
        if (text.trimmed().isEmpty()) message.problem = Problem::noText;
      }
    } catch (const std::exception&) {
      // The exception is kept rather than worded, since the language may change before it is
      // shown.
      message = {Problem::failure, std::current_exception()};
    }
    mailbox->post([=, this] {
      if (reading != readGeneration_) return;
      readingReply_ = false;
      if (message) {
        error_ = message;
      } else {
        replyText_ = text;
        replyName_ = fileName;
        replyKind_ = kind;
        inputsChanged();
        emit replyLoaded(replyText_);
      }
      emit changed();
    });
  });
}

void RestoreController::loadMapFile(const QString& path) {
  const quint64 reading = ++mapGeneration_;
  readingMap_ = true;
  useCurrentMap_ = false;
  // Keeps setSession() from ticking the checkbox again when a newer map of the same document
  // arrives.
  mapLoadedSinceSession_ = true;
  mapFile_.reset();
  mapFileName_ = QFileInfo(path).fileName();
  openedMap_.reset();
  mapError_ = {};
  inputsChanged();
  // The checkbox is off and openedMap_ is empty by now, so this clears the document and block of
  // the previous map.
  refreshDocument();
  emit changed();
  startWorker([=, this, mailbox = mailbox_] {
    ReadFile file = readFile(path);
    Message message = file.message;
    std::shared_ptr<const std::string> text;
    if (!message && !looksLikeMapFile(file.bytes)) message.problem = Problem::mapUnreadable;
    if (!message) text = std::make_shared<const std::string>(std::move(file.bytes));
    mailbox->post([=, this] {
      if (reading != mapGeneration_) return;
      readingMap_ = false;
      if (message) {
        mapError_ = message;
        mapFileName_.clear();
      } else {
        // The text is still encrypted, so document_ stays empty until restore() has opened it.
        mapFile_ = text;
      }
      emit changed();
    });
  });
}

void RestoreController::setUseCurrentMap(bool use) {
  if (use == useCurrentMap_) return;
  // The map file and its opened map are kept, so switching back needs no new read.
  useCurrentMap_ = use;
  if (use) mapError_ = {};
  inputsChanged();
  refreshDocument();
  emit changed();
}

void RestoreController::passphraseEdited(bool nonEmpty) {
  passphraseTyped_ = nonEmpty;
  // Must be worked out before the reset below. The opened map belonged to the earlier passphrase,
  // and so did any block it caused.
  const bool openedInUse = openedMap_ && !usingCurrentMap();
  openedMap_.reset();
  inputsChanged();
  if (openedInUse) refreshDocument();
  emit changed();
}

void RestoreController::setFormat(const QString& format) {
  if (format == format_) return;
  format_ = format;
  inputsChanged();
  emit changed();
}

void RestoreController::restore(const QString& passphrase) {
  inputsChanged();
  mapError_ = {};
  // A map file opened by an earlier restore() is reused here without decrypting again; null means
  // the worker must decrypt mapFile_.
  const SessionMapPtr map = mapInUse();
  if (!map && !mapFile_) {
    error_.problem = Problem::mapNeeded;
    emit changed();
    return;
  }
  const quint64 generation = generation_;
  restoring_ = true;
  emit changed();
  // "original" takes the kind of the loaded reply, so a "docx" reply is rendered as "docx".
  const std::string format = (format_ == QLatin1String("original") ? replyKind_ : format_).toStdString();
  // The inputs are copied on this thread, so the worker reads no members while they may change.
  startWorker([=, this, reply = toU16(replyText_), replyName = toU16(replyName_),
                                        mapFile = mapFile_, mailbox = mailbox_, language = language_] {
    SessionMapPtr opened;
    std::optional<mask::RestoreResult> result;
    std::optional<OutputFile> output;
    Message message;
    try {
      SessionMapPtr use = map;
      if (!use) {
        std::u16string secret = toU16(passphrase);
        try {
          opened = std::make_shared<const mask::SessionMap>(mask::decryptMap(*mapFile, secret));
        } catch (...) {
          // The copy is overwritten on the failing path as well, before the outer handler receives
          // the exception.
          std::fill(secret.begin(), secret.end(), u'\0');
          throw;
        }
        std::fill(secret.begin(), secret.end(), u'\0');
        use = opened;
      }
      // A blocked map gives neither a result nor an error. The callback still stores the opened
      // map, and refreshDocument() then sets blocked_.
      if (blockedBy(mask::documentsOf(*use)) == Blocked::none) {
        result = mask::restoreReply(reply, *use);
        const std::u16string fileName = restoredFileName(replyName, format, language);
        const RenderedOutput rendered = renderOutput(result->text, format, baseName(fileName));
        output = OutputFile{toQString(fileName), QByteArray(rendered.bytes.data(), qsizetype(rendered.bytes.size())),
                            QString::fromStdString(rendered.mime), toQString(rendered.text), nullptr};
      }
    } catch (const std::exception&) {
      // Rendering can fail after restoring has succeeded; both are dropped so that no result
      // appears without its file.
      result.reset();
      output.reset();
      message = {Problem::failure, std::current_exception()};
    }
    // Being mutable lets the callback move its captured result and output into the members instead
    // of copying them.
    mailbox->post([=, this]() mutable {
      if (generation != generation_) return;
      restoring_ = false;
      if (opened) {
        openedMap_ = opened;
        refreshDocument();
      }
      result_ = std::move(result);
      ++resultSerial_;
      outputFile_ = std::move(output);
      error_ = message;
      emit changed();
    });
  });
}

}  // namespace tarvela::desktop
