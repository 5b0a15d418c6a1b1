// The user's lists in the single-document controller: subject proposals,
// confirmed variants sharing one Placeholder, additional entries applied to
// the document, a saved dictionary chosen, and what survives a new file.
#include <QTest>

#include "app/desktop/document_controller.h"
#include "fake_engine.h"

using namespace tarvela;
using namespace tarvela::desktop;
using testing::FakeEngineState;
using testing::fakeEngine;

namespace {

// The first name starts at index 8, after the eight characters of "Il sig. ", and one person is
// written in three ways: Rossi Mario, Mario Rossi and M. Rossi. The tests below rely on both
// facts.
const QString kLetter = QStringLiteral(
    "Il sig. Rossi Mario firma. Poi Mario Rossi paga e M. Rossi conferma. Il progetto Aurora parte.");

QString output(const DocumentController& c) { return QString::fromStdU16String(c.output()); }

// Confirms every variant of every proposal, one at a time, as a user would.
bool confirmAll(DocumentController& c) {
  // The list is copied first, because each confirmation changes the controller's state while the
  // loop is still going through the proposals and their spans.
  const std::vector<detect::SubjectProposal> proposals = c.proposals();
  for (const detect::SubjectProposal& p : proposals) {
    for (const detect::VariantProposal& v : p.variants) {
      c.confirmVariant(QString::fromStdU16String(p.term), QString::fromStdString(p.type),
                       QString::fromStdU16String(v.value), v.spans);
      // Waiting runs the event loop until the new result is ready, so the next variant is
      // confirmed against a settled controller. After 5 seconds without one the helper gives up,
      // and the caller's QVERIFY fails.
      if (!QTest::qWaitFor([&] { return c.outputsEnabled() && !c.busy(); }, 5000)) return false;
    }
  }
  return true;
}

}  // namespace

class UserListsTest : public QObject {
  Q_OBJECT

 private slots:
  void confirmedVariantsShareTheSubjectsPlaceholder() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.setSubjectsText(QStringLiteral("Mario Rossi\n"));
    QVERIFY(controller.proposals().empty());  // no document yet
    controller.loadText(kLetter);
    QTRY_VERIFY(controller.outputsEnabled());
    QTRY_COMPARE(controller.proposals().size(), size_t(1));
    QCOMPARE(controller.proposals()[0].variants.size(), size_t(3));
    QCOMPARE(output(controller), kLetter);  // nothing is protected before a confirmation

    QVERIFY(confirmAll(controller));
    // One Placeholder for the three variants, standing for the subject.
    const QString placeholder = output(controller).mid(8, 11);
    // The slice of 11 characters fits [PERSONA_1]: a bracket, seven letters, an underscore, one
    // digit and a bracket. A number of two digits would be cut short.
    QVERIFY(placeholder.startsWith(QStringLiteral("[PERSONA_")));
    QCOMPARE(output(controller), QStringLiteral("Il sig. %1 firma. Poi %1 paga e %1 conferma. Il progetto Aurora parte.")
                                     .arg(placeholder));
    // The map is searched by the placeholder seen in the output. Its value is the subject as
    // typed, Mario Rossi, although the first mention it replaces reads Rossi Mario.
    const mask::MapEntry* entry = controller.result().map.entries.find(placeholder.toStdU16String());
    QVERIFY(entry);
    QCOMPARE(QString::fromStdU16String(entry->value), QStringLiteral("Mario Rossi"));
    QCOMPARE(controller.confirmedNames(), QStringList{QStringLiteral("Mario Rossi")});
    QCOMPARE(controller.review().subjects().size(), size_t(1));
    QCOMPARE(controller.review().subjects()[0].variants.size(), size_t(3));
  }

  void entriesApplyToTheDocumentAndALoadClearsTheConfirmations() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.setSubjectsText(QStringLiteral("Mario Rossi"));
    controller.loadText(kLetter);
    QTRY_VERIFY(controller.outputsEnabled());
    QTRY_VERIFY(!controller.proposals().empty());
    QVERIFY(confirmAll(controller));

    // Typing entries changes nothing until they are applied.
    controller.setDictionaryText(QStringLiteral("Aurora\n=PERSONA\n"));
    QVERIFY(controller.outputsEnabled());
    QVERIFY(output(controller).contains(QStringLiteral("Aurora")));
    controller.applyEntries();
    // Checked before the event loop runs again, so the call itself must mark the controller busy.
    QVERIFY(controller.busy());
    QTRY_VERIFY(controller.outputsEnabled());
    QVERIFY(controller.review().subjects().empty());
    // Aurora has no type of its own and becomes RISERVATO, while the line =PERSONA has no term and
    // adds nothing. The three names are readable again because their confirmations went with the
    // new analysis.
    QCOMPARE(output(controller), QStringLiteral("Il sig. Rossi Mario firma. Poi Mario Rossi paga e M. Rossi "
                                                "conferma. Il progetto [RISERVATO_1] parte."));
    // The proposals come back for the text analysed again.
    QTRY_COMPARE(controller.proposals().size(), size_t(1));
  }

  void choosingASavedDictionaryReplacesBothListsAndAnalysesAgain() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.setSubjectsText(QStringLiteral("Mario Rossi"));
    controller.loadText(kLetter);
    QTRY_VERIFY(controller.outputsEnabled());
    QTRY_VERIFY(!controller.proposals().empty());
    QVERIFY(confirmAll(controller));
    // Counted after the confirmations, so the difference checked below comes from the dictionary
    // alone: one analysis for two replaced lists.
    const int analyses = state->analyses;

    controller.useDictionary(QStringLiteral("Anna Verdi"), QStringLiteral("progetto=LUOGO"));
    QCOMPARE(controller.subjectsText(), QStringLiteral("Anna Verdi"));
    QCOMPARE(controller.dictionaryText(), QStringLiteral("progetto=LUOGO"));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(state->analyses.load(), analyses + 1);
    QVERIFY(controller.review().subjects().empty());
    QVERIFY(output(controller).contains(QStringLiteral("Il [LUOGO_1] Aurora")));
    QTRY_COMPARE(controller.proposals().size(), size_t(1));
    // A subject that the letter never mentions is still proposed, with an empty list of variants.
    QVERIFY(controller.proposals()[0].variants.empty());

    // Without a file only the lists change.
    controller.reset();
    QVERIFY(controller.proposals().empty());
    QCOMPARE(controller.subjectsText(), QStringLiteral("Anna Verdi"));
    controller.useDictionary(QStringLiteral("Mario Rossi"), QString());
    QVERIFY(!controller.busy());
    QCOMPARE(controller.subjectsText(), QStringLiteral("Mario Rossi"));
  }

  void aLongSubjectsListIsProposedWithoutBlocking() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(kLetter);
    QTRY_VERIFY(controller.outputsEnabled());
    QString list;
    for (int i = 0; i < 10000; ++i) list += QStringLiteral("Nome%1 Cognome%1\n").arg(i);
    // Typing line after line: each change supersedes the previous one.
    controller.setSubjectsText(list.left(5000));
    controller.setSubjectsText(list + QStringLiteral("Mario Rossi"));
    // Ten thousand generated names that don't occur in the letter, then one that does, make 10,001
    // proposals. The 5,000 characters of the first call hold far fewer lines, so this count can't
    // come from the superseded list.
    QTRY_COMPARE_WITH_TIMEOUT(controller.proposals().size(), size_t(10001), 20000);
    QCOMPARE(controller.proposals().back().variants.size(), size_t(3));
    QVERIFY(controller.outputsEnabled());
  }
};

// Makes a main() with a QCoreApplication and no GUI, which gives the waits above their event loop.
// The .moc include after it is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(UserListsTest)
#include "user_lists_test.moc"
