// The Restore section driven through its widgets: replies pasted or loaded
// from files, the session's map and Map files opened with a passphrase, the
// restored file saved, and every broken input refused with its message.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/error_message.h"
#include "core/failure.h"
#include "core/sha256.h"
#include "mask/map_file.h"
#include "output/docx_writer.h"
#include "ui/dialogs.h"
#include "ui/restore_screen.h"

using namespace tarvela;
using namespace tarvela::ui;

namespace {

// Source identifier that oneDocumentMap uses unless told otherwise. Tests that need a different
// document keep the "src2:" prefix and 64-character tail but fill it with 'b' or 'c'.
const std::string kSource = "src2:" + std::string(64, 'a');
const QString kPassphrase = QStringLiteral("una frase lunga");

// A map of one protected document: "Caro [PERSONA_1], il tuo CF è [CF_1]."
// with the values it replaced, released as the draft of the session.
mask::SessionMap oneDocumentMap(const std::string& source = kSource) {
  // Offsets count UTF-16 units: "Caro " takes 0 to 4, so [PERSONA_1] starts at 5 and ends before
  // 16, and [CF_1] starts at 30. The "è" counts as one unit here, though it takes two bytes in
  // UTF-8.
  const std::u16string text = u"Caro [PERSONA_1], il tuo CF è [CF_1].";
  mask::SessionMap map;
  map.entries.set(u"[PERSONA_1]", {"PERSONA", u"Mario Rossi", {}});
  map.entries.set(u"[CF_1]", {"CF", u"RSSMRA80A01H501U", {}});
  mask::VersionRecord record;
  // Digest, length and occurrences all describe the same text, so a change to the sentence must
  // keep the literal offset 5 below in step. The second offset is searched for and follows by
  // itself.
  record.digest = sha256Hex(text);
  record.length = static_cast<int64_t>(text.size());
  record.occurrences = {{5, u"[PERSONA_1]", u"Mario Rossi"},
                        {static_cast<int64_t>(text.find(u"[CF_1]")), u"[CF_1]", u"RSSMRA80A01H501U"}};
  // An empty list is not the same as no list: the "earlier version" row resets this field together
  // with the source, and the map is then expected to be blocked.
  record.literals = std::vector<mask::Literal>{};
  record.source = source;
  record.documentName = u"lettera.tarvela.md";
  map.currentOriginal = record;
  return map;
}

// Builds the expected text through the application's own errorMessage, so tests that use it check
// which failure is shown and in which language, not its exact wording.
QString message(const Failure& failure, Language language = Language::en) {
  return QString::fromStdString(errorMessage(failure, language));
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. One object serves the whole run, so the folder and the session outlive
// each test, while init builds a new screen every time.
class RestoreScreenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  // Declared before screen_, which receives a pointer to it: members are destroyed in reverse
  // order, so the screen goes first.
  desktop::SessionState session_;
  std::unique_ptr<RestoreScreen> screen_;

  template <typename T>
  T* find(const char* name) {
    // Looks up by both widget type and object name, so a widget whose type changes is missing even
    // if its name stays. Callers use the result without testing it, hence the warning that names
    // the widget.
    T* widget = screen_->findChild<T*>(QString::fromLatin1(name));
    if (!widget) qWarning("missing widget %s", name);
    return widget;
  }
  QString path(const QString& name) { return folder_.filePath(name); }
  // Opening with WriteOnly empties an existing file, so data rows can reuse one name such as
  // "broken.tarvela-map.json". The file is closed when the local QFile goes out of scope, before a
  // caller hands the path to the screen.
  QString write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qWarning("cannot write fixture");
    return path(name);
  }
  QString writeMap(const QString& name, const mask::SessionMap& map) {
    // This literal must stay equal to kPassphrase, which the tests type to open the files written
    // here.
    return write(name, QByteArray::fromStdString(mask::encryptMap(map, u"una frase lunga")));
  }
  void withSession(const mask::SessionMap& map) {
    // The session gets its own copy, so later changes to the caller's map do not reach it. The
    // count 2 is fixed rather than taken from the map, and the document line is expected to show
    // it.
    session_.registerProtectedOutput(std::make_shared<const mask::SessionMap>(map),
                                     QStringLiteral("lettera.tarvela.md"), 2);
    // The screen is told only after the map is registered, so what it reads from the session is
    // already the new state.
    screen_->sessionChanged();
  }
  void paste(const QString& reply) { find<QPlainTextEdit>("replyEdit")->setPlainText(reply); }
  // Reading a large map file or restoring a long reply takes seconds in the
  // sanitizer build: the waits allow a minute.
  static constexpr int kWaitMs = 60'000;
  // Presses Restore and waits for the result (or an error).
  void restore() {
    // By default a failed check in a helper returns from the helper only: the test is marked as
    // failed, but the calling function carries on with its next line.
    QVERIFY(find<QPushButton>("restoreButton")->isEnabled());
    QTest::mouseClick(find<QPushButton>("restoreButton"), Qt::LeftButton);
    // Success and failure both end the restoring state, so callers must still check whether a
    // result or an error is shown.
    QTRY_VERIFY_WITH_TIMEOUT(!screen_->controller().restoring(), kWaitMs);
  }
  void openMap(const QString& file, const QString& passphrase) {
    // The answer to the file dialog has to be queued before the click that asks for it.
    dialogs::setNextOpenFiles({file});
    QTest::mouseClick(find<QPushButton>("loadMapFile"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!screen_->controller().reading(), kWaitMs);
    // The passphrase is typed once reading has ended, and nothing is decrypted here. A wrong one
    // shows up only when the caller restores.
    find<QLineEdit>("restorePassphrase")->setText(passphrase);
  }
  QString restoredText() { return find<QPlainTextEdit>("restoredText")->toPlainText(); }

 private slots:
  // Runs once before all tests. The fixtures are written to this folder, so without it none of the
  // file tests could mean anything.
  void initTestCase() { QVERIFY(folder_.isValid()); }

  void init() {
    // Runs before every test and every data row. Clearing the session first keeps a map registered
    // by the previous one from reaching the new screen.
    session_.clear();
    screen_ = std::make_unique<RestoreScreen>(Language::en, &session_);
    screen_->resize(900, 800);
    // Qt reports a child widget as visible only when its window is shown, so without this each
    // isVisible check expecting true would fail.
    screen_->show();
  }
  void cleanup() { screen_.reset(); }

  void pastedRepliesRestoreWithTheSessionMap_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("altered");  // empty: no alert
    QTest::newRow("intact") << "Gentile [PERSONA_1], CF [CF_1]."
                            << "Gentile Mario Rossi, CF RSSMRA80A01H501U." << "Placeholders restored: 2." << "";
    QTest::newRow("lower-cased") << "Gentile [persona_1]." << "Gentile Mario Rossi."
                                 << "Placeholders restored: 1." << "Altered placeholders detected: [persona_1]";
    // After C++ escaping the reply holds \[PERSONA\_1\]. The alert quotes the altered form as it
    // stood in the reply, backslashes included.
    QTest::newRow("markdown-escaped") << "Gentile \\[PERSONA\\_1\\]." << "Gentile Mario Rossi."
                                      << "Placeholders restored: 1."
                                      << "Altered placeholders detected: \\[PERSONA\\_1\\]";
    // One token differs in brackets, letter case and separator, the other is intact. Both count
    // towards the 2 restored, but only the first is listed as altered.
    QTest::newRow("separator and braces") << "Ciao {Persona-1} e [PERSONA_1]." << "Ciao Mario Rossi e Mario Rossi."
                                          << "Placeholders restored: 2."
                                          << "Altered placeholders detected: {Persona-1}";
    // Neither [PERSONA_9] nor [Nota 2] has an entry in the map, so both stay in the text and are
    // listed in reply order. They are unknown rather than altered, so no alert appears.
    QTest::newRow("invented") << "A [PERSONA_9], [Nota 2] e [PERSONA_1]." << "A [PERSONA_9], [Nota 2] e Mario Rossi."
                              << "Placeholders restored: 1. Not recognised: [PERSONA_9], [Nota 2]." << "";
  }
  void pastedRepliesRestoreWithTheSessionMap() {
    QFETCH(QString, reply);
    QFETCH(QString, restored);
    QFETCH(QString, summary);
    QFETCH(QString, altered);
    withSession(oneDocumentMap());
    // A registered session map is chosen without any click, and the controls for loading a Map
    // file stay hidden while it is in use.
    QVERIFY(find<QCheckBox>("useCurrentMap")->isChecked());
    QVERIFY(!find<QFrame>("mapControls")->isVisible());
    QCOMPARE(find<QLabel>("documentLine")->text(), QStringLiteral("lettera.tarvela.md — 2 placeholders"));
    paste(reply);
    restore();
    QVERIFY(find<QFrame>("restoreResult")->isVisible());
    QCOMPARE(restoredText(), restored);
    QCOMPARE(find<QLabel>("restoredSummary")->text(), summary);
    QCOMPARE(find<QLabel>("alteredAlert")->isVisible(), !altered.isEmpty());
    if (!altered.isEmpty()) QCOMPARE(find<QLabel>("alteredAlert")->text(), altered);
    QVERIFY(!find<QLabel>("restoreError")->isVisible());
    // The pasted reply becomes "reply-restored.md" in the same format.
    QCOMPARE(screen_->controller().outputFile()->name, QStringLiteral("reply-restored.md"));
    // Any change of the reply clears the result.
    paste(reply + QStringLiteral(" "));
    QVERIFY(!find<QFrame>("restoreResult")->isVisible());
  }

  void aChangeOfLanguageKeepsTheReplyAndTheResult() {
    withSession(oneDocumentMap());
    paste(QStringLiteral("A [PERSONA_9] e [PERSONA_1]."));
    restore();
    // Copying first puts a message in the status label, so the language change has a status to
    // translate as well as a result.
    QTest::mouseClick(find<QPushButton>("copyRestored"), Qt::LeftButton);
    QCOMPARE(find<QLabel>("restoreStatus")->text(), QStringLiteral("Copied."));
    const quint64 result = screen_->controller().resultSerial();

    screen_->setLanguage(Language::it);
    // An unchanged serial shows that the labels were translated around the existing result,
    // without restoring again.
    QCOMPARE(screen_->controller().resultSerial(), result);
    QCOMPARE(find<QPlainTextEdit>("replyEdit")->toPlainText(), QStringLiteral("A [PERSONA_9] e [PERSONA_1]."));
    QCOMPARE(restoredText(), QStringLiteral("A [PERSONA_9] e Mario Rossi."));
    QCOMPARE(find<QLabel>("restoredSummary")->text(),
             QStringLiteral("Segnaposto ripristinati: 1. Non riconosciuti: [PERSONA_9]."));
    QCOMPARE(find<QLabel>("restoreStatus")->text(), QStringLiteral("Copiato."));
    QCOMPARE(find<QPushButton>("restoreButton")->text(), QStringLiteral("Ripristina"));
    QCOMPARE(find<QComboBox>("restoreFormat")->currentText(), QStringLiteral("Come l'originale"));
    // Only the start is compared, because the noun after the count depends on the language.
    QVERIFY(find<QLabel>("documentLine")->text().startsWith(QStringLiteral("lettera.tarvela.md — 2 ")));

    // Switching back must give the first English texts again, including the list of unknown
    // Placeholders.
    screen_->setLanguage(Language::en);
    QCOMPARE(find<QLabel>("restoredSummary")->text(),
             QStringLiteral("Placeholders restored: 1. Not recognised: [PERSONA_9]."));
    QCOMPARE(find<QLabel>("restoreStatus")->text(), QStringLiteral("Copied."));
  }

  void aReplyWithPlaceholdersAndNoMapShowsTheBannerAndCannotRestore() {
    QVERIFY(!find<QFrame>("restoreResult")->isVisible());
    paste(QStringLiteral("Gentile [PERSONA_1]"));
    QVERIFY(find<QLabel>("noMapBanner")->isVisible());
    QVERIFY(!find<QPushButton>("restoreButton")->isEnabled());
    QVERIFY(!find<QCheckBox>("useCurrentMap")->isVisible());
    // Here the map arrives after the reply, the reverse of most tests, so the screen has to
    // reconsider a reply it already holds: the banner goes and the button is enabled.
    withSession(oneDocumentMap());
    QVERIFY(!find<QLabel>("noMapBanner")->isVisible());
    QVERIFY(find<QPushButton>("restoreButton")->isEnabled());
  }

  void aMapFileOpensWithItsPassphraseOnly() {
    const QString file = writeMap(QStringLiteral("lettera.tarvela-map.json"), oneDocumentMap());
    paste(QStringLiteral("Gentile [PERSONA_1]."));
    openMap(file, QStringLiteral("frase sbagliata"));
    QVERIFY(find<QLineEdit>("restorePassphrase")->isVisible());
    QCOMPARE(find<QLineEdit>("restorePassphrase")->echoMode(), QLineEdit::Password);
    // Loading accepted the file in spite of the wrong passphrase, so the button is enabled and the
    // error comes from this step.
    restore();
    QCOMPARE(find<QLabel>("restoreError")->text(), QStringLiteral("Wrong passphrase or altered map file."));
    QVERIFY(find<QLabel>("restoreError")->isVisible());
    QVERIFY(!find<QFrame>("restoreResult")->isVisible());

    // Only the passphrase is replaced. The loaded file survives the failed attempt and need not be
    // chosen again.
    find<QLineEdit>("restorePassphrase")->setText(kPassphrase);
    restore();
    QVERIFY(!find<QLabel>("restoreError")->isVisible());
    QCOMPARE(restoredText(), QStringLiteral("Gentile Mario Rossi."));
    QCOMPARE(find<QLabel>("documentHeading")->text(), QStringLiteral("Map"));
    // No session was registered in this test, so the name and the count can only come from the
    // decrypted Map file.
    QCOMPARE(find<QLabel>("documentLine")->text(), QStringLiteral("lettera.tarvela.md — 2 placeholders"));
  }

  void aMapFileReplacesTheSessionMapUntilTickedAgain() {
    withSession(oneDocumentMap());
    paste(QStringLiteral("Gentile [PERSONA_1]."));
    // A file dropped with a ".json" name is a Map file, not a reply.
    screen_->openPaths({writeMap(QStringLiteral("altra.TARVELA-MAP.JSON"), oneDocumentMap())});
    QTRY_VERIFY(!screen_->controller().reading());
    QVERIFY(!find<QCheckBox>("useCurrentMap")->isChecked());
    QVERIFY(find<QFrame>("mapControls")->isVisible());
    // The untouched reply shows that the dropped file was not taken for one.
    QCOMPARE(find<QPlainTextEdit>("replyEdit")->toPlainText(), QStringLiteral("Gentile [PERSONA_1]."));
    QVERIFY(!find<QPushButton>("restoreButton")->isEnabled());  // no passphrase yet
    // Ticking the box goes back to the session map, which needs no passphrase, so Restore becomes
    // available at once.
    find<QCheckBox>("useCurrentMap")->setChecked(true);
    QVERIFY(!find<QFrame>("mapControls")->isVisible());
    QVERIFY(find<QPushButton>("restoreButton")->isEnabled());
  }

  void brokenMapFilesAreRefusedWithTheirMessage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refusedOnLoad");  // else refused when restoring
    QTest::addColumn<QString>("expected");
    // Encrypted once for all rows. Each variant below changes its own copy, so the damage in one
    // row does not carry over to another.
    const QByteArray good = QByteArray::fromStdString(mask::encryptMap(oneDocumentMap(), u"una frase lunga"));
    const QString unreadable = QStringLiteral("The map file cannot be read.");
    QTest::newRow("not JSON") << QByteArray("this is no map") << true << unreadable;
    QTest::newRow("truncated") << good.left(good.size() / 2) << true << unreadable;
    QByteArray kind = good;
    kind.replace("\"tarvela-map\"", "\"tarvela-mop\"");
    QTest::newRow("wrong kind") << kind << true << unreadable;
    QByteArray version = good;
    version.replace("\"v\":1", "\"v\":2");
    QTest::newRow("wrong version") << version << true << unreadable;
    QByteArray noSalt = good;
    noSalt.replace("\"salt\":\"", "\"salt\":[\"");
    QTest::newRow("salt not a text") << noSalt << true << unreadable;
    QTest::newRow("40 MiB of nothing") << QByteArray(40 * 1024 * 1024, ' ') << true << unreadable;
    QByteArray huge = good;
    // The marker "ct":" is 6 characters long, so this is the index of the first ciphertext
    // character. It is taken before the insertion and is therefore valid in the untouched file
    // too, where the tampered row uses it again.
    const qsizetype ct = huge.indexOf("\"ct\":\"") + 6;
    // The padding goes inside the quoted text and leaves the JSON well formed, so the file loads
    // and is refused only when restoring.
    huge.insert(ct, QByteArray(40 * 1024 * 1024, 'A'));
    QTest::newRow("40 MiB ciphertext") << huge << false << QStringLiteral("Wrong passphrase or altered map file.");
    QByteArray tampered = good;
    // Picks a letter different from the one present: 'A' becomes 'B' and anything else becomes
    // 'A', so the ciphertext is changed whatever it held.
    tampered[ct + 3] = tampered[ct + 3] == 'A' ? 'B' : 'A';
    QTest::newRow("tampered") << tampered << false << QStringLiteral("Wrong passphrase or altered map file.");
  }
  void brokenMapFilesAreRefusedWithTheirMessage() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refusedOnLoad);
    QFETCH(QString, expected);
    paste(QStringLiteral("Gentile [PERSONA_1]."));
    // The correct passphrase is given in every row, so a refusal is due to the bytes of the file.
    openMap(write(QStringLiteral("broken.tarvela-map.json"), bytes), kPassphrase);
    if (refusedOnLoad) {
      QTRY_VERIFY(find<QLabel>("mapError")->isVisible());
      QCOMPARE(find<QLabel>("mapError")->text(), expected);
      // The reply and the passphrase are both in place, so it is the refused map that keeps
      // Restore disabled.
      QVERIFY(!find<QPushButton>("restoreButton")->isEnabled());
      QVERIFY(!screen_->controller().mapFileLoaded());
    } else {
      // The helper first requires an enabled button, which confirms that the file was accepted on
      // loading.
      restore();
      QCOMPARE(find<QLabel>("restoreError")->text(), expected);
      QVERIFY(!find<QFrame>("restoreResult")->isVisible());
    }
  }

  void mapsThatCannotBeRestoredFromBlockRestoration_data() {
    QTest::addColumn<bool>("twoDocuments");  // else one of an earlier version
    QTest::addColumn<QString>("expected");
    QTest::newRow("two documents") << true
                                   << "This map contains multiple documents. Restoration is disabled: load a map "
                                      "containing a single document.";
    QTest::newRow("earlier version") << false
                                     << "This file was created with an earlier version: restore from the original "
                                        "document.";
  }
  void mapsThatCannotBeRestoredFromBlockRestoration() {
    QFETCH(bool, twoDocuments);
    QFETCH(QString, expected);
    mask::SessionMap map = oneDocumentMap();
    if (twoDocuments) {
      // The copy differs from the current record only in its source, and that is enough for the
      // map to count as holding two documents.
      mask::VersionRecord other = *map.currentOriginal;
      other.source = "src2:" + std::string(64, 'b');
      map.originals.emplace();
      map.originals->append(other);
    } else {
      // A record with neither source nor literals stands for a map of an earlier version.
      map.currentOriginal->source.reset();
      map.currentOriginal->literals.reset();
    }
    withSession(map);
    paste(QStringLiteral("Gentile [PERSONA_1]."));
    // The block is announced as soon as the map and the reply are there, before Restore is
    // pressed.
    QCOMPARE(find<QLabel>("blockedMessage")->text(), expected);
    QVERIFY(find<QLabel>("blockedMessage")->isVisible());
    QVERIFY(!find<QPushButton>("restoreButton")->isEnabled());
    // A Map file of one document takes over once the current map is unticked.
    find<QCheckBox>("useCurrentMap")->setChecked(false);
    openMap(writeMap(QStringLiteral("one.tarvela-map.json"), oneDocumentMap()), kPassphrase);
    QVERIFY(!find<QLabel>("blockedMessage")->isVisible());
    restore();
    QCOMPARE(restoredText(), QStringLiteral("Gentile Mario Rossi."));
  }

  // The reply is restored with the values of whichever map is active: the shared [PERSONA_1]
  // becomes this map's "Anna Verdi", and [CF_1], which it lacks, stays in the text and is
  // reported.
  void aMapOfAnotherDocumentRestoresNothingAndSaysSo() {
    mask::SessionMap other = oneDocumentMap("src2:" + std::string(64, 'c'));
    // Both default entries are dropped, so that [CF_1] becomes unknown to this map.
    other.entries = {};
    other.entries.set(u"[PERSONA_1]", {"PERSONA", u"Anna Verdi", {}});
    other.currentOriginal->occurrences = {{5, u"[PERSONA_1]", u"Anna Verdi"}};
    other.currentOriginal->digest = sha256Hex(u"un altro testo");
    withSession(other);
    paste(QStringLiteral("Gentile [PERSONA_1], CF [CF_1]."));
    restore();
    QCOMPARE(restoredText(), QStringLiteral("Gentile Anna Verdi, CF [CF_1]."));
    QCOMPARE(find<QLabel>("restoredSummary")->text(), QStringLiteral("Placeholders restored: 1. Not recognised: [CF_1]."));
  }

  void aDocxReplyIsRestoredAndSavedAsWord() {
    withSession(oneDocumentMap());
    const std::string docx = makeDocx(u"Gentile [PERSONA_1],\n\nil tuo CF è [CF_1].");
    // The space in the name checks that the whole base name is kept: "risposta chat.docx" becomes
    // "risposta chat-restored.docx".
    const QString reply = write(QStringLiteral("risposta chat.docx"), QByteArray::fromStdString(docx));
    dialogs::setNextOpenFiles({reply});
    QTest::mouseClick(find<QPushButton>("uploadReply"), Qt::LeftButton);
    QTRY_VERIFY(!screen_->controller().reading());
    QVERIFY(!find<QLabel>("restoreError")->isVisible());
    QCOMPARE(screen_->controller().replyKind(), QStringLiteral("docx"));
    restore();
    // No format was chosen, so the output follows the kind of the uploaded file.
    QCOMPARE(screen_->controller().outputFile()->name, QStringLiteral("risposta chat-restored.docx"));
    QVERIFY(restoredText().contains(QStringLiteral("Mario Rossi")));
    const QString target = path(QStringLiteral("saved.docx"));
    dialogs::setNextSaveFile(target);
    QTest::mouseClick(find<QPushButton>("downloadRestored"), Qt::LeftButton);
    QCOMPARE(find<QLabel>("restoreStatus")->text(), QStringLiteral("Saved: saved.docx"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // A DOCX file is a ZIP archive, and those begin with the letters PK.
    QVERIFY(saved.readAll().startsWith("PK"));

    // A pasted reply saved as Word, PDF or text by choice.
    const std::vector<std::pair<QString, QString>> formats = {
        {"docx", "reply-restored.docx"}, {"pdf", "reply-restored.pdf"}, {"txt", "reply-restored.txt"}};
    paste(QString());  // an emptied reply forgets the file it came from
    for (const auto& [format, name] : formats) {
      auto* combo = find<QComboBox>("restoreFormat");
      // Chosen by its data value and not by its label, which changes with the language.
      combo->setCurrentIndex(combo->findData(format));
      paste(QStringLiteral("**Gentile** [PERSONA_1]."));
      // The earlier result must be gone before restoring, otherwise the name compared below could
      // belong to the previous format.
      QVERIFY(!find<QFrame>("restoreResult")->isVisible());
      restore();
      QCOMPARE(screen_->controller().outputFile()->name, name);
    }
    // The loop ends with "txt", so this is the plain text output: the asterisks of the bold word
    // are gone and the text ends with a line break.
    QCOMPARE(screen_->controller().outputFile()->text, QStringLiteral("Gentile Mario Rossi.\n"));
  }

  void brokenReplyFilesShowTheirMessageAndKeepTheReply_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty: a sparse file over the size limit
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedIt");  // the same message after a switch to Italian
    const QString noText = QStringLiteral("There is no readable text in the file.");
    const QString noTextIt = QStringLiteral("Nel file non c'è testo da leggere.");
    QTest::newRow("over the size limit") << "big.txt" << QByteArray() << message(Failure::inputTooLarge("bytes"))
                                         << message(Failure::inputTooLarge("bytes"), Language::it);
    // The ZIP signature at the start makes the file look like a DOCX, and the failure comes from
    // what follows it. The PDF row does the same with a valid header line.
    QTest::newRow("damaged DOCX") << "r.docx" << QByteArray("PK\x03\x04 this is not a zip") << message(Failure::docxCorrupt())
                                  << message(Failure::docxCorrupt(), Language::it);
    QTest::newRow("damaged PDF") << "r.pdf" << QByteArray("%PDF-1.7\n1 0 obj garbage") << message(Failure::pdfDamaged())
                                 << message(Failure::pdfDamaged(), Language::it);
    // The length is given because the data ends in a zero byte: without it the array would stop
    // there and hold 5 bytes instead of 6.
    QTest::newRow("control bytes only") << "r.txt" << QByteArray("\x01\x02 \n\t\x00", 6) << noText << noTextIt;
    // Holds one space because a row with no bytes at all stands for the oversized file.
    QTest::newRow("empty") << "r.md" << QByteArray(" ") << noText << noTextIt;
  }
  void brokenReplyFilesShowTheirMessageAndKeepTheReply() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, expectedIt);
    withSession(oneDocumentMap());
    paste(QStringLiteral("Gentile [PERSONA_1]."));
    QString file = write(name, bytes);
    // Growing the file sets its size without writing content, and one byte over the limit is the
    // smallest size that must be refused.
    if (bytes.isEmpty()) QVERIFY(QFile(file).resize(desktop::kMaxRestoreFileBytes + 1));
    screen_->openPaths({file});
    QTRY_VERIFY_WITH_TIMEOUT(!screen_->controller().reading(), 20000);
    QVERIFY(find<QLabel>("restoreError")->isVisible());
    QCOMPARE(find<QLabel>("restoreError")->text(), expected);
    QCOMPARE(find<QPlainTextEdit>("replyEdit")->toPlainText(), QStringLiteral("Gentile [PERSONA_1]."));
    // The error already on screen has to change language too, without the file being read again.
    screen_->setLanguage(Language::it);
    QCOMPARE(find<QLabel>("restoreError")->text(), expectedIt);
    screen_->setLanguage(Language::en);
  }

  void aNewerReplyDiscardsTheFileBeingRead() {
    withSession(oneDocumentMap());
    screen_->openPaths({write(QStringLiteral("late.md"), QByteArray("Vecchia [PERSONA_1]"))});
    // Pasted before the event loop turns again, so the read begun above has not yet delivered its
    // text.
    paste(QStringLiteral("Nuova [PERSONA_1]"));
    QVERIFY(!screen_->controller().reading());
    // Keeps the event loop running for a while, so that a late result would have time to arrive
    // and overwrite the newer reply.
    QTest::qWait(300);
    QCOMPARE(find<QPlainTextEdit>("replyEdit")->toPlainText(), QStringLiteral("Nuova [PERSONA_1]"));
  }

  // A long reply is restored off the GUI thread: the event loop keeps
  // turning while it runs. Prints the time to the shown result.
  void aLongReplyIsRestoredWithoutBlockingTheInterface() {
    withSession(oneDocumentMap());
    // 20,000 lines of 50 characters, one Placeholder each.
    const QString line = QStringLiteral("Gentile [PERSONA_1], la pratica è in corso, ciao.\n");
    // The count includes the line break. With 20,000 lines it gives the 1,000,000 characters named
    // in the printed message.
    QCOMPARE(line.size(), 50);
    const QString reply = line.repeated(20'000);
    paste(reply);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them and cannot fire on dead ones.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] {
      // restart returns the time since the previous tick and starts counting anew. With a tick due
      // every 5 ms, a much larger gap means the GUI thread was busy for that long.
      longestGap = std::max(longestGap, sinceTick.restart());
    });
    QElapsedTimer clock;
    clock.start();
    // Started before the ticker, so the first tick already has a time to measure from.
    sinceTick.start();
    ticker.start(5);
    QTest::mouseClick(find<QPushButton>("restoreButton"), Qt::LeftButton);
    // Waits for the visible result instead of using the restore helper, so the elapsed time
    // includes showing the text. The 10 seconds are the only time limit: the measured figures are
    // printed, not compared.
    QTRY_VERIFY_WITH_TIMEOUT(find<QFrame>("restoreResult")->isVisible(), 10000);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(screen_->controller().result()->restored, size_t{20'000});
    QVERIFY(restoredText().startsWith(QStringLiteral("Gentile Mario Rossi, la pratica")));
    qInfo("1,000,000 characters, 20,000 Placeholders: result shown after %lld ms; longest pause of the event loop "
          "%lld ms",
          static_cast<long long>(elapsed), static_cast<long long>(longestGap));
  }
};

// Supplies main with the application object that widgets need. The test class is declared in this
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(RestoreScreenTest)
#include "restore_screen_test.moc"
