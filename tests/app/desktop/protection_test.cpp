// Protect in the single-document controller: the masked result and its map
// handed to the session, the review operations, editing the protected text,
// the commit before anything leaves, the Map file and the Receipt.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/document_controller.h"
#include "core/utf.h"
#include "fake_engine.h"
#include "mask/documents.h"
#include "mask/map_file.h"

using namespace tarvela;
using namespace tarvela::desktop;
using testing::FakeEngineState;
using testing::fakeEngine;

namespace {

// Mario Rossi occurs twice, once in capitals, and Anna Verdi once: three spans but two distinct
// values, which is where the counts 3 and 2 in the tests come from. "canone" and "via Roma 1" are
// not detected, so the review rows can add them by hand.
const QString kContract = QStringLiteral(
    "Il conduttore Mario Rossi paga il canone. Firmato: MARIO ROSSI. Garante Anna Verdi, via Roma 1.");

QString text(const std::u16string& value) { return QString::fromStdU16String(value); }

// A controller with Mario Rossi and Anna Verdi detected, its result ready.
struct Fixture {
  // Shared with the lambdas of the fake engine, so a test can read the counters of analyses and
  // builds while the controller works.
  std::shared_ptr<FakeEngineState> state = std::make_shared<FakeEngineState>();
  // Declared before the controller, which receives a pointer to it: members are destroyed in
  // reverse order, so the session outlives the controller.
  SessionState session;
  std::unique_ptr<DocumentController> controller;

  // The detected values must be in place before loadText, because the fake engine reads them
  // during the analysis. The result is not awaited here; a test waits for ready() before it looks
  // at the output.
  explicit Fixture(const QString& document = kContract, Language language = Language::en) {
    state->detected = {{u"Mario Rossi", "PERSONA"}, {u"Anna Verdi", "PERSONA"}};
    controller = std::make_unique<DocumentController>(fakeEngine(state), language, nullptr, &session);
    controller->loadText(document);
  }
  bool ready() const { return controller->outputsEnabled() && !controller->busy(); }
  QString output() const { return text(controller->output()); }
};

}  // namespace

// Each test builds its own Fixture, so session, counters and placeholder numbering start afresh.
// Results arrive through the event loop, which is why the tests wait with QTRY_VERIFY after each
// operation and often include the expected text in the condition: ready() alone could still
// describe the previous result.
class ProtectionTest : public QObject {
  Q_OBJECT

 private slots:
  void protectedResultBecomesTheSessionMap() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    QVERIFY(f.controller->protect());
    QCOMPARE(f.output(), QStringLiteral("Il conduttore [PERSONA_1] paga il canone. Firmato: [PERSONA_1]. Garante "
                                        "[PERSONA_2], via Roma 1."));
    // Covered items count occurrences (Mario Rossi, MARIO ROSSI, Anna Verdi), while the entries
    // below count values: both spellings of Mario Rossi share [PERSONA_1].
    QCOMPARE(f.controller->result().coveredItems, 3);
    QVERIFY(f.session.map());
    QCOMPARE(f.session.entries(), 2);
    QCOMPARE(f.session.placeholders(), 2);
    QCOMPARE(f.session.documentName(), QStringLiteral("pasted-text.tarvela.md"));
    // The map describes the text that leaves, stamped with this file's id.
    const auto& current = f.session.map()->currentOriginal;
    QVERIFY(current);
    QVERIFY(current->source->rfind("src2:", 0) == 0);
    // The prefix "src2:" takes 5 characters and leaves 64 for the rest of the id.
    QCOMPARE(current->source->size(), size_t(69));
    QCOMPARE(*current->source, f.controller->file().sourceId);
    // The map exists only in the session so far; the Map file test below shows that a successful
    // save lifts this confirmation.
    QVERIFY(f.session.needsLeaveConfirmation());
  }

  void switchingProtectOffShowsClearTextAndKeepsTheSessionMap() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    const SessionMapPtr before = f.session.map();
    // The fake raises this counter on every analyse call, even one that is handed an earlier read
    // of the file, so the check below proves a new analysis and not a new reading.
    const int analyses = f.state->analyses;
    f.controller->setProtect(false);
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.state->analyses.load(), analyses + 1);  // the file is loaded again
    QCOMPARE(f.output(), kContract);
    QCOMPARE(f.controller->result().coveredItems, 0);
    // Copying the clear text commits nothing and keeps the protected map,
    // which is still needed to restore what was shared before.
    QCOMPARE(f.controller->commitWhole(), Commit::Done);
    // This compares the pointers, so the session must still hold the very same map object and not
    // a rebuilt one with equal content.
    QCOMPARE(f.session.map(), before);
    f.controller->setProtect(true);
    QTRY_VERIFY(f.ready());
    QVERIFY(f.output().contains(QStringLiteral("[PERSONA_1]")));
  }

  // "expected" is the whole output after the operation. "notFound" is the value the notice must
  // name, or empty when no such notice may appear, which also holds for the row whose input is
  // ignored.
  void reviewOperations_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("notFound");
    const QString all = QStringLiteral("Il conduttore [PERSONA_1] paga il canone. Firmato: [PERSONA_1]. Garante "
                                       "[PERSONA_2], via Roma 1.");
    // The value differs from the text in case and in its accent, yet both occurrences come back,
    // each in its own spelling. Anna Verdi stays [PERSONA_2] although number 1 is no longer in the
    // text.
    QTest::newRow("toggle puts every occurrence in clear, case and accents ignored")
        << "toggle" << "mario rossì"
        << "Il conduttore Mario Rossi paga il canone. Firmato: MARIO ROSSI. Garante [PERSONA_2], via Roma 1."
        << QString();
    // A toggle passes no category, and the value gets RISERVATO. Numbering runs per category, so
    // it starts at 1 beside PERSONA_2.
    QTest::newRow("toggle of a value without spans protects it")
        << "toggle" << "via Roma 1"
        << "Il conduttore [PERSONA_1] paga il canone. Firmato: [PERSONA_1]. Garante [PERSONA_2], [RISERVATO_1]."
        << QString();
    QTest::newRow("add protects every whole-word occurrence")
        << "add" << "canone"
        << "Il conduttore [PERSONA_1] paga il [RISERVATO_1]. Firmato: [PERSONA_1]. Garante [PERSONA_2], via Roma 1."
        << QString();
    // The spaces around the letter do not count towards its length: " c " is treated as one
    // character, and no notice appears either.
    QTest::newRow("add of one character is ignored") << "add" << " c " << all << QString();
    QTest::newRow("add of an absent value says so") << "add" << "Zorro" << all << "Zorro";
  }
  void reviewOperations() {
    QFETCH(QString, operation);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(QString, notFound);
    Fixture f;
    QTRY_VERIFY(f.ready());
    const int builds = f.state->builds;
    if (operation == QLatin1String("toggle")) {
      f.controller->toggleValue(value, f.output());
    } else {
      f.controller->addValue(value, QStringLiteral("RISERVATO"), f.output());
    }
    QTRY_VERIFY(f.ready());
    // The first wait can pass on the old result, before a rebuild has begun, and the ignored rows
    // change nothing that could be waited for. The pause lets a late rebuild start and the second
    // wait lets it finish.
    QTest::qWait(50);
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.output(), expected);
    QCOMPARE(f.controller->notice() == Notice::NotFound, !notFound.isEmpty());
    if (!notFound.isEmpty()) {
      QCOMPARE(f.controller->noticeValue(), notFound);
      // A value that is not in the text must be reported without a rebuild.
      QCOMPARE(f.state->builds.load(), builds);
    }
  }

  void toggleTwiceProtectsAgainAndValuesKeepTheirPlaceholders() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    const std::string source = f.controller->file().sourceId;
    const QString first = f.output();
    f.controller->toggleValue(QStringLiteral("Mario Rossi"), first);
    // The text is part of the condition because the output from before the toggle would also count
    // as ready.
    QTRY_VERIFY(f.ready() && !f.output().contains(QStringLiteral("PERSONA_1")));
    // Anna Verdi keeps [PERSONA_2]: the previous map of the same file is
    // passed back on every rebuild.
    QVERIFY(f.output().contains(QStringLiteral("[PERSONA_2]")));
    // The other spelling reaches the same value, and the output must equal the first one exactly,
    // so Mario Rossi gets [PERSONA_1] back and not a new number.
    f.controller->toggleValue(QStringLiteral("MARIO ROSSI"), f.output());
    QTRY_VERIFY(f.ready() && f.output() == first);
    QCOMPARE(f.controller->file().sourceId, source);

    // Another file starts afresh: new source id, numbering from 1.
    f.controller->loadText(QStringLiteral("Solo Anna Verdi qui."));
    // Checked without waiting: the old file's map has to be gone as soon as the new text is
    // loaded, before its analysis has finished.
    QVERIFY(!f.session.map());
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.output(), QStringLiteral("Solo [PERSONA_1] qui."));
    QVERIFY(f.controller->file().sourceId != source);
  }

  void aConfirmedVariantIsProtectedUnderItsSubject() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    f.controller->toggleValue(QStringLiteral("Anna Verdi"), f.output());  // left in clear first
    QTRY_VERIFY(f.ready() && f.output().contains(QStringLiteral("Anna Verdi")));
    // The subject has the two words in the opposite order from the document, so the text can match
    // it only as a variant that the user confirms.
    f.controller->setSubjectsText(QStringLiteral("Verdi Anna"));
    QTRY_VERIFY(!f.controller->proposals().empty());
    const detect::VariantProposal& variant = f.controller->proposals().front().variants.front();
    QCOMPARE(text(variant.value), QStringLiteral("Anna Verdi"));
    f.controller->confirmVariant(QStringLiteral("Verdi Anna"), QStringLiteral("PERSONA"), QStringLiteral("Anna Verdi"),
                                 variant.spans);
    QTRY_VERIFY(f.ready() && !f.output().contains(QStringLiteral("Anna Verdi")));
    QCOMPARE(f.controller->review().subjects().size(), size_t(1));
    QCOMPARE(f.controller->review().subjects()[0].variants, std::vector<std::u16string>{u"Anna Verdi"});
    // The first toggle had left Anna Verdi in clear. Confirming the variant must also lift that
    // exclusion, or the two decisions would contradict each other.
    QVERIFY(f.controller->review().excludedKeys().empty());
  }

  void reviewOnAnEditedTextKeepsTheEdit() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    const QString edited = f.output() + QStringLiteral("\nNota aggiunta.");
    f.controller->beginEdit();
    f.controller->editOutput(edited);
    // The edit is taken over asynchronously; the toggle below must start from the edited text, not
    // from the built one.
    QTRY_VERIFY(f.ready() && f.controller->joinedText() == edited);
    f.controller->toggleValue(QStringLiteral("Anna Verdi"), edited);
    QTRY_VERIFY(f.ready() && f.output().contains(QStringLiteral("Anna Verdi")));
    QVERIFY(f.output().endsWith(QStringLiteral("\nNota aggiunta.")));
    QVERIFY(f.output().contains(QStringLiteral("[PERSONA_1]")));
  }

  void changedPlaceholdersBlockTheOutputsUntilRestored() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    const QString output = f.output();
    QString changed = output;
    // The map has two entries, so [PERSONA_3] stands for no value and could not be restored.
    changed.replace(QStringLiteral("[PERSONA_2]"), QStringLiteral("[PERSONA_3]"));
    f.controller->beginEdit();
    f.controller->editOutput(changed);
    QTRY_VERIFY(f.controller->placeholdersChanged());
    QVERIFY(!f.controller->outputsEnabled());
    QCOMPARE(f.controller->commitWhole(), Commit::NotReady);
    // A review operation on that text does nothing.
    const int builds = f.state->builds;
    f.controller->toggleValue(QStringLiteral("Mario Rossi"), changed);
    QTRY_VERIFY(!f.controller->busy());
    QCOMPARE(f.state->builds.load(), builds);
    f.controller->beginEdit();
    // Putting the original text back is enough to release the outputs; no reload or rebuild is
    // requested.
    f.controller->editOutput(output);
    QTRY_VERIFY(f.ready());
    QVERIFY(!f.controller->placeholdersChanged());
  }

  void commitsAddWhatLeavesToTheHistoryOnce() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.controller->commitWhole(), Commit::Done);
    QVERIFY(f.session.map()->originals);
    QCOMPARE(f.session.map()->originals->size(), size_t(1));
    // Committing moves the current version into the history, so it is no longer listed as current.
    QVERIFY(!f.session.map()->currentOriginal);
    QCOMPARE(f.controller->commitWhole(), Commit::Done);  // the same version again
    QCOMPARE(f.session.map()->originals->size(), size_t(1));
    // An edited version is another version; the history survives the edit.
    f.controller->beginEdit();
    f.controller->editOutput(f.output() + QStringLiteral(" Fine."));
    QTRY_VERIFY(f.ready() && f.controller->joinedText().endsWith(QStringLiteral(" Fine.")));
    // The edited text adds one record to the one already there, 1 + 1 = 2, and both carry the
    // source id of the same file.
    QCOMPARE(f.controller->commitParts(), Commit::Done);
    QCOMPARE(f.session.map()->originals->size(), size_t(2));
    for (size_t i = 0; i < 2; ++i) QCOMPARE((*f.session.map()->originals)[i].source, f.controller->file().sourceId);
  }

  void aFullHistoryBlocksTheActionAndKeepsTheMap() {
    Fixture f;
    QTRY_VERIFY(f.ready());
    // The session's history already holds 200 versions of this document.
    mask::SessionMap full = *f.session.map();
    mask::History history;
    for (int i = 0; i < 200; ++i) {
      mask::VersionRecord record = *full.currentOriginal;
      // Each record needs a digest of its own to count as a separate version. Sixty letters and
      // the four digits 1000 to 1199 give 200 distinct strings of 64 characters.
      record.digest = std::string(60, 'a') + QString::number(1000 + i).toStdString();
      history.append(std::move(record));
    }
    full.originals = history;
    f.session.replaceMap(std::make_shared<const mask::SessionMap>(full));
    // A rebuild passes that map back, history included.
    f.controller->toggleValue(QStringLiteral("Anna Verdi"), f.output());
    QTRY_VERIFY(f.ready() && f.output().contains(QStringLiteral("Anna Verdi")));
    // Taken after the rebuild, which gives the session a new map; a pointer from before the toggle
    // would not match in the comparison below.
    const SessionMapPtr before = f.session.map();
    // Both ways of committing must refuse before they change anything: the session keeps the same
    // map object with its 200 records.
    QCOMPARE(f.controller->commitWhole(), Commit::HistoryFull);
    QCOMPARE(f.controller->commitPart(0), Commit::HistoryFull);
    QCOMPARE(f.session.map(), before);
    QCOMPARE(f.session.map()->originals->size(), size_t(200));
  }

  void splitPartsEachCarryTheirOwnMap() {
    Fixture f(kContract.repeated(3));
    f.controller->setSplitLimit(50);  // the fake splits texts over 50 characters in two
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.controller->files().size(), size_t(2));
    for (const OutputFile& file : f.controller->files()) {
      QVERIFY(file.map && file.map->currentOriginal);
      // The recorded length is that of the part's own text, so each map describes the file it goes
      // with and not the whole document.
      QCOMPARE(file.map->currentOriginal->length, static_cast<int64_t>(file.text.size()));
    }
    QCOMPARE(f.controller->commitParts(), Commit::Done);
    // Committing the parts adds one record for each of them, not one for the document.
    QCOMPARE(f.session.map()->originals->size(), size_t(2));
  }

  // "seven77" has 7 characters, one below the minimum of 8, and the last row writes into a folder
  // that does not exist. The outcome is stored as an int so that MapSave need not be registered as
  // a Qt metatype.
  void theMapFileDecryptsWithItsPassphrase_data() {
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("inMissingFolder");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << "correct horse battery" << false << static_cast<int>(MapSave::Saved) << QString();
    QTest::newRow("long passphrase") << QString(10000, QLatin1Char('k')) << false << static_cast<int>(MapSave::Saved)
                                     << QString();
    QTest::newRow("short") << "seven77" << false << static_cast<int>(MapSave::Failed)
                           << "The passphrase must be at least 8 characters long.";
    QTest::newRow("unwritable folder") << "correct horse battery" << true << static_cast<int>(MapSave::WriteFailed)
                                       << QString();
  }
  void theMapFileDecryptsWithItsPassphrase() {
    QFETCH(QString, passphrase);
    QFETCH(bool, inMissingFolder);
    QFETCH(int, expected);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = inMissingFolder ? folder.filePath(QStringLiteral("missing/map.json"))
                                         : folder.filePath(f_name());
    Fixture f;
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.controller->mapFileName(), QStringLiteral("pasted-text.tarvela-map.json"));
    // Stays empty until the signal arrives, so the wait below can tell "not finished" from each of
    // the outcomes.
    std::optional<MapSave> outcome;
    QString failure;
    connect(f.controller.get(), &DocumentController::mapSaveFinished, this, [&](MapSave o, const QString& text) {
      outcome = o;
      failure = text;
    });
    f.controller->saveMap(passphrase, path);
    // Must hold directly after the call, before the event loop has run again.
    QVERIFY(f.controller->savingMap());
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
    QCOMPARE(static_cast<int>(*outcome), expected);
    QCOMPARE(failure, message);
    // Only a map that reached the disk lifts the leave confirmation; after a failed save the
    // session still holds the only copy.
    QCOMPARE(f.session.needsLeaveConfirmation(), *outcome != MapSave::Saved);
    if (*outcome != MapSave::Saved) return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const mask::SessionMap map = mask::decryptMap(file.readAll().toStdString(), passphrase.toStdU16String());
    QCOMPARE(map.entries.size(), size_t(2));
    QVERIFY(map.currentOriginal);  // the version on screen, not committed
    QCOMPARE(*map.currentOriginal->source, f.controller->file().sourceId);
  }

  // The controller runs in Italian here, which changes the default name of pasted text
  // ("testo-incollato" instead of "pasted-text") as well as the kind and the operation names
  // inside the Receipt.
  void theReceiptListsTheFilesAndTheProtection() {
    Fixture f(kContract, Language::it);
    QTRY_VERIFY(f.ready());
    QCOMPARE(f.controller->receiptFileName(QStringLiteral("md")), QStringLiteral("testo-incollato.ricevuta.md"));
    const QJsonObject receipt = QJsonDocument::fromJson(f.controller->receiptJson()).object();
    QCOMPARE(receipt.value(QStringLiteral("kind")).toString(), QStringLiteral("tarvela-ricevuta"));
    QVERIFY(receipt.value(QStringLiteral("operations")).toVariant().toStringList().contains(QStringLiteral("protezione")));
    // The text is not split, so one output file is listed.
    QCOMPARE(receipt.value(QStringLiteral("artifacts")).toArray().size(), 1);
    // No review operation has run in this test, so the Receipt may not claim a review by the user.
    QCOMPARE(receipt.value(QStringLiteral("reviewedByUser")).toBool(), false);
    QVERIFY(!f.controller->receiptMarkdown().isEmpty());
  }

 private:
  static QString f_name() { return QStringLiteral("map.json"); }
};

QTEST_GUILESS_MAIN(ProtectionTest)
#include "protection_test.moc"
