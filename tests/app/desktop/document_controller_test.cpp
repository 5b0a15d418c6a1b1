// The single-document controller: loading, automatic building, output
// conversion, stale outcomes, cancellation and failures.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/document_controller.h"
#include "fake_engine.h"
#include "support/temporary_files.h"

using namespace tarvela;
using namespace tarvela::desktop;
using testing::FakeEngineState;
using testing::fakeEngine;

// Drives DocumentController with a fake engine whose delays, page counts and counters live in a
// FakeEngineState shared with the test. A load or a changed setting starts work in the background,
// and the outcome arrives through the event loop, which the QTRY macros and qWait keep running.
// Tests therefore wait for busy to end or for outputsEnabled, then compare files, notices and
// counters. Checks made straight after a call, with no wait, cover what the controller must change
// before it returns. The text itself steers the fake: "slow" delays an analysis and "fail:" makes
// it fail.
class DocumentControllerTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

  QString writeFile(const QString& name, const QByteArray& bytes) {
    return tarvela::test_support::writeFile(folder_, name, bytes);
  }

 private slots:
  void pastedTextBecomesFilesNamedForTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expectedName");
    // The language travels through the table as an int, and the test casts it back to the enum.
    QTest::newRow("en") << static_cast<int>(Language::en) << QStringLiteral("pasted-text.tarvela.md");
    QTest::newRow("it") << static_cast<int>(Language::it) << QStringLiteral("testo-incollato.tarvela.md");
  }
  void pastedTextBecomesFilesNamedForTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, expectedName);
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), static_cast<Language>(language));
    controller.loadText(QStringLiteral("Contratto di locazione"));
    // Busy must already be true when loadText returns, although the analysis has yet to deliver
    // anything.
    QVERIFY(controller.busy());
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.files().size(), size_t(1));
    QCOMPARE(controller.files()[0].name, expectedName);
    QCOMPARE(controller.joinedText(), QStringLiteral("Contratto di locazione"));
    QCOMPARE(controller.savedPct(), 40.0);
  }

  void blankInputIsRefusedBeforeAnalysis() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    // The literal has six characters, so the length of 7 also writes its terminating zero byte.
    // Control characters must count as blank just like spaces and line breaks.
    controller.loadFile(writeFile(QStringLiteral("blank.txt"), QByteArray(" \n\t\r\x01 ", 7)));
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.notice(), Notice::NoText);
    QVERIFY(controller.unreadable());
    QCOMPARE(state->analyses.load(), 0);
  }

  void failuresBecomeMessagesInTheInterfaceLanguage() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("fail:token limit"));
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.notice(), Notice::Failure);
    QCOMPARE(controller.failureText(), QStringLiteral("Token limit too low."));
    // A failed analysis is kept apart from unreadable input: there is no result, but the document
    // is not marked as unreadable.
    QVERIFY(!controller.unreadable());
    QVERIFY(!controller.hasResult());
  }

  void missingFilesAreReportedAsUnreadable() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadFile(folder_.filePath(QStringLiteral("does-not-exist.txt")));
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.notice(), Notice::UnreadableFile);
  }

  void documentsOverThePageLimitStopWithTheirPageCount() {
    auto state = std::make_shared<FakeEngineState>();
    // The page count comes from the fake, so a short pasted text can stand for a document of 501
    // pages.
    state->totalPages = 501;
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("a long document"));
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.notice(), Notice::TooManyPages);
    QCOMPARE(controller.noticePages(), 501);
    QVERIFY(!controller.unreadable());  // retryable: the settings stay
  }

  void aNewerLoadDropsTheOutcomeOfAnOlderOne() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("slow and stale"));
    controller.loadText(QStringLiteral("fresh"));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.joinedText(), QStringLiteral("fresh"));
    // Let the stale analysis finish: its outcome must not replace the result.
    QTest::qWait(state->slowMs + 100);
    QCOMPARE(controller.joinedText(), QStringLiteral("fresh"));
    QCOMPARE(controller.file().fileName, QStringLiteral("pasted-text.txt"));
  }

  // A superseded analysis or build gives its worker back at once instead of
  // running to its end (here a minute).
  void supersededJobsStopAtTheirNextStopPoint() {
    auto state = std::make_shared<FakeEngineState>();
    // A minute is far longer than the QTRY macros wait by default, so the checks below can pass
    // only if the jobs are stopped early.
    state->slowMs = 60'000;
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("slow analysis"));
    // The first analysis must have started before the next load replaces it, otherwise there would
    // be no running job to stop.
    QTRY_COMPARE(state->analyses.load(), 1);
    controller.loadText(QStringLiteral("fresh"));
    QTRY_COMPARE(state->stoppedJobs.load(), 1);
    QTRY_VERIFY(controller.outputsEnabled());

    // Set only now, so that the first build was quick and just the one started by the new split
    // limit hangs.
    state->buildMs = 60'000;
    const int builds = state->builds.load();
    controller.setSplitLimit(100'000);
    QTRY_COMPARE(state->builds.load(), builds + 1);
    // Clearing the delay lets the replacement build finish promptly once the hanging one has been
    // superseded.
    state->buildMs = 0;
    controller.setSplitLimit(0);
    // The counter runs on from the first half of the test: one stopped analysis plus one stopped
    // build.
    QTRY_COMPARE(state->stoppedJobs.load(), 2);
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.joinedText(), QStringLiteral("fresh"));
  }

  void cancellingOcrUpdatesAtOnceAndStopsTheEngine() {
    auto state = std::make_shared<FakeEngineState>();
    state->ocrPages = 3;
    state->totalPages = 3;
    // Three pages at 5 seconds each would take 15 seconds if recognition ran to its end.
    state->ocrPageMs = 5000;
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("%PDF scanned"));
    QTRY_VERIFY(controller.ocr().active);
    QCOMPARE(controller.ocr().toRecognise, 3);
    // The three checks that follow run without the event loop, so cancelOcr has to update the
    // state itself and not wait for the worker.
    controller.cancelOcr();
    QVERIFY(!controller.busy());
    QVERIFY(!controller.ocr().active);
    QCOMPARE(controller.notice(), Notice::OcrCancelled);
    // Two seconds are less than one page takes, so the engine has to stop in the middle of a page,
    // not at the next one.
    QTRY_VERIFY_WITH_TIMEOUT(state->analysisStopped.load(), 2000);
    // Compared again now that the engine has stopped, because its late outcome must not replace
    // the notice.
    QCOMPARE(controller.notice(), Notice::OcrCancelled);
  }

  void ocrPagesAreCountedAndTheirProgressShown() {
    auto state = std::make_shared<FakeEngineState>();
    state->ocrPages = 2;
    state->totalPages = 4;
    state->ocrPageMs = 20;
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("%PDF partly scanned"));
    QTRY_VERIFY(controller.outputsEnabled());
    // Counts the recognised pages, 2, not the 4 pages of the whole document.
    QCOMPARE(controller.document()->ocrPages, 2);
    QVERIFY(!controller.ocr().active);
  }

  // A setting that changes the analysis (mode, reduction, question, Protect)
  // analyses the same pages again; the file is read and recognised once.
  void settingsAnalyseAgainWithoutReadingTheFileAgain() {
    auto state = std::make_shared<FakeEngineState>();
    state->ocrPages = 2;
    state->totalPages = 3;
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("%PDF scanned contract"));
    QTRY_VERIFY(controller.outputsEnabled());
    controller.setMode(QStringLiteral("fedele"));
    // This wait means something only because the setter disables the outputs before it returns;
    // otherwise it would pass at once on the old result. Waiting between the two settings also
    // gives each its own analysis.
    QTRY_VERIFY(controller.outputsEnabled());
    controller.setReduce(false);
    QTRY_VERIFY(controller.outputsEnabled());
    // One analysis for the load, one for the mode and one for the reduction make three, all from a
    // single read.
    QCOMPARE(state->analyses.load(), 3);
    QCOMPARE(state->reads.load(), 1);
    QCOMPARE(controller.document()->ocrPages, 2);
    QCOMPARE(controller.document()->markdown, QString("%PDF scanned contract").toStdU16String());
    // Another document is read.
    controller.loadText(QStringLiteral("another text"));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(state->reads.load(), 2);
  }

  void splittingNamesThePartsAndFormatChangesDoNotRebuild() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::it);
    controller.setSplitLimit(50000);
    // 60000 characters against a limit of 50000 give two parts. Under the limit of 100000 set
    // later, the same text fits in one file.
    controller.loadText(QString(60000, QLatin1Char('x')));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.files().size(), size_t(2));
    QCOMPARE(controller.files()[0].name, QStringLiteral("testo-incollato.tarvela.parte-1.md"));
    QCOMPARE(controller.files()[1].name, QStringLiteral("testo-incollato.tarvela.parte-2.md"));
    const int builds = state->builds;
    controller.setFormat(QStringLiteral("txt"));
    // A format change converts the built result in the background, so the outputs go off at once
    // and return when the conversion is done, while the build counter stands still.
    QVERIFY(!controller.outputsEnabled());
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.files()[0].name, QStringLiteral("testo-incollato.tarvela.parte-1.txt"));
    QCOMPARE(state->builds.load(), builds);
    // A new limit rebuilds; a result within the limit has no part suffix.
    controller.setSplitLimit(100000);
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(state->builds.load(), builds + 1);
    QCOMPARE(controller.files().size(), size_t(1));
    QCOMPARE(controller.files()[0].name, QStringLiteral("testo-incollato.tarvela.txt"));
  }

  void aChangeOfLanguageKeepsTheResultAndRenamesOnlyWhatFollowsTheLanguage() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.setSplitLimit(50000);
    controller.loadText(QString(60000, QLatin1Char('x')));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.files()[1].name, QStringLiteral("pasted-text.tarvela.part-2.md"));
    const int builds = state->builds;
    // Kept to show later that the text is the same after the switch.
    const QString joined = controller.joinedText();
    QVERIFY(controller.receiptJson().contains("This receipt lists what was replaced"));

    controller.setLanguage(Language::it);
    // Nothing is built or converted again; the document keeps its name.
    QVERIFY(controller.outputsEnabled());
    QCOMPARE(state->builds.load(), builds);
    QCOMPARE(controller.joinedText(), joined);
    // The base name "pasted-text" was fixed when the text was loaded in English. Only the words
    // added around it follow the language, so "part-2" becomes "parte-2".
    QCOMPARE(controller.files()[0].name, QStringLiteral("pasted-text.tarvela.parte-1.md"));
    QCOMPARE(controller.files()[1].name, QStringLiteral("pasted-text.tarvela.parte-2.md"));
    QCOMPARE(controller.receiptFileName(QStringLiteral("md")), QStringLiteral("pasted-text.ricevuta.md"));
    QCOMPARE(controller.mapFileName(), QStringLiteral("pasted-text.tarvela-mappa.json"));
    // The receipt is asked for again without a new build, so its wording has to follow the
    // language set at the time of the call.
    QVERIFY(controller.receiptJson().contains("Questa ricevuta elenca che cosa"));
    QVERIFY(QString::fromUtf8(controller.receiptMarkdown()).contains(QStringLiteral("Questa ricevuta elenca")));
    // Parts made after the change are named in the new language too.
    controller.setFormat(QStringLiteral("txt"));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.files()[0].name, QStringLiteral("pasted-text.tarvela.parte-1.txt"));
  }

  void aFailureShownFollowsTheLanguage() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("fail:token limit"));
    QTRY_VERIFY(!controller.busy());
    QCOMPARE(controller.failureText(), QStringLiteral("Token limit too low."));
    // The text changes with no new load, and changes back below, so the failure has to be kept in
    // a form that can be put into either language.
    controller.setLanguage(Language::it);
    QCOMPARE(controller.failureText(), QStringLiteral("Limite di token troppo basso."));
    controller.setLanguage(Language::en);
    QCOMPARE(controller.failureText(), QStringLiteral("Token limit too low."));
  }

  void editsDisableOutputsUntilTheEditedTextIsConverted() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("first text"));
    QTRY_VERIFY(controller.outputsEnabled());
    controller.beginEdit();
    // Beginning an edit is enough to disable the outputs, even before a character has changed.
    QVERIFY(!controller.outputsEnabled());
    controller.editOutput(QStringLiteral("edited text"));
    QTRY_VERIFY(controller.outputsEnabled());
    QCOMPARE(controller.joinedText(), QStringLiteral("edited text"));
  }

  void questionModeWaitsForTheAppliedQuestion() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    controller.loadText(QStringLiteral("clauses"));
    QTRY_VERIFY(controller.outputsEnabled());
    const int analyses = state->analyses;
    controller.setMode(QStringLiteral("domanda"));
    // Choosing this mode drops the old result at once, though no new analysis can start before a
    // question is applied.
    QVERIFY(!controller.hasResult());
    // Gives an analysis started by mistake time to show up in the counter.
    QTest::qWait(100);
    QCOMPARE(state->analyses.load(), analyses);  // blank question: nothing loads
    controller.setQuestion(QStringLiteral("when does it end?"));
    controller.applyQuestion();
    QTRY_VERIFY(controller.outputsEnabled());
    // Setting and applying the question together must cost exactly one analysis.
    QCOMPARE(state->analyses.load(), analyses + 1);
  }

  void resetReturnsToTheEmptyState() {
    auto state = std::make_shared<FakeEngineState>();
    DocumentController controller(fakeEngine(state), Language::en);
    QSignalSpy cleared(&controller, &DocumentController::sessionCleared);
    controller.loadText(QStringLiteral("slow text"));
    // Called before the event loop has run, so the slow analysis is still pending when the
    // document goes away.
    controller.reset();
    QVERIFY(!controller.hasFile());
    QVERIFY(!controller.busy());
    // Waits past the end of the slow analysis to show that its outcome does not bring the cleared
    // document back.
    QTest::qWait(state->slowMs + 100);
    QVERIFY(!controller.hasResult());
    QCOMPARE(cleared.count(), 2);  // the new document, then the reset
  }

  void destroyingTheControllerWhileWorkersRunIsSafe() {
    // Declared outside the inner block so that the counters and delays outlive the controller.
    auto state = std::make_shared<FakeEngineState>();
    {
      DocumentController controller(fakeEngine(state), Language::en);
      controller.loadText(QStringLiteral("slow text"));
    }
    // Keeps the event loop running until the slow analysis would have ended, so that a late
    // outcome aimed at the destroyed controller would surface here. There is nothing to compare:
    // the test passes by getting to its end.
    QTest::qWait(state->slowMs + 100);
  }
};

// No windows are needed, but the QCoreApplication this macro creates is, since outcomes reach the
// controller through its event loop.
QTEST_GUILESS_MAIN(DocumentControllerTest)
#include "document_controller_test.moc"
