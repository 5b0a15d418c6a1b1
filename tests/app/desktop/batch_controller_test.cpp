// The batch controller: files processed in turn with their states, failures
// that leave the rest of the batch going, the 20-file limit, cancelling, the
// one Session map that restores the joined text, and the download written
// all or nothing.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/desktop/batch_controller.h"
#include "app/pipeline.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "mask/restore.h"
#include "support/temporary_files.h"

using namespace tarvela;
using namespace tarvela::desktop;

namespace {

struct ReaderState {
  std::atomic<int> reads{0};
  std::atomic<bool> stopped{false};  // a slow read ended because its stop signal fired
};

// Reads the file as plain text. A text starting with "locked" is a
// password-protected PDF, "pages" a document over the page limit, "fail"
// fails as a token limit that is too low, and "slow" takes two seconds
// with a stop point every millisecond.
BatchFileReader fakeReader(std::shared_ptr<ReaderState> state) {
  return [state](const AnalysisRequest& request) {
    ++state->reads;
    const std::string& bytes = request.bytes;
    if (bytes.rfind("locked", 0) == 0) throw Failure::pdfPasswordProtected();
    if (bytes.rfind("pages", 0) == 0) request.checkPageCount(501);
    if (bytes.rfind("fail", 0) == 0) throw Failure::tokenLimitTooLow();
    if (bytes.rfind("slow", 0) == 0) {
      const JobStopScope scope(request.stop);
      try {
        for (int i = 0; i < 2000; ++i) {
          stopPoint();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      } catch (const JobStopped&) {
        state->stopped = true;
        throw;
      }
    }
    DocumentJob job;
    job.fileName = request.fileName;
    job.originalSha256 = sha256Hex(std::string_view(bytes));
    job.kind = "txt";
    job.rawText = fromUtf8(bytes);
    job.markdown = job.rawText;
    return job;
  };
}

std::u16string toU16(const QString& text) { return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }

}  // namespace

class BatchControllerTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

  QStringList writeFiles(const QStringList& texts) {
    QStringList paths;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      paths << tarvela::test_support::writeFile(folder_, QStringLiteral("file%1.txt").arg(i + 1), texts[i].toUtf8());
    }
    return paths;
  }

 private slots:
  void eachFileEndsInItsStateAndTheReadyOnesAreJoined_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("joined");
    QTest::newRow("no file") << QStringList{} << QList<int>{} << QString();
    QTest::newRow("one file") << QStringList{QStringLiteral("Primo contratto.")}
                              << QList<int>{int(BatchFileStatus::Ready)}
                              << QStringLiteral("— Document 1 —\nPrimo contratto.");
    QTest::newRow("three files, the second failing")
        << QStringList{QStringLiteral("Primo."), QStringLiteral("fail"),
                       QStringLiteral("Terzo.")}
        << QList<int>{int(BatchFileStatus::Ready), int(BatchFileStatus::Failed), int(BatchFileStatus::Ready)}
        << QStringLiteral("— Document 1 —\nPrimo.\n\n— Document 3 —\nTerzo.");
    QTest::newRow("locked, over the page limit, blank, already masked")
        << QStringList{QStringLiteral("Primo."), QStringLiteral("locked"), QStringLiteral("pages"),
                       QStringLiteral(" \n "), QStringLiteral("Il signor [PERSONA_1] firma.")}
        << QList<int>{int(BatchFileStatus::Ready), int(BatchFileStatus::Locked), int(BatchFileStatus::Limited),
                      int(BatchFileStatus::Failed), int(BatchFileStatus::Failed)}
        << QStringLiteral("— Document 1 —\nPrimo.");
  }
  void eachFileEndsInItsStateAndTheReadyOnesAreJoined() {
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, states);
    QFETCH(QString, joined);
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles(texts));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.files().size(), size_t(states.size()));
    for (qsizetype i = 0; i < states.size(); ++i) QCOMPARE(int(controller.files()[i].status), states[i]);
    QCOMPARE(controller.outputsEnabled(), !joined.isEmpty());
    if (!joined.isEmpty()) QCOMPARE(controller.joinedText(), joined);
    QCOMPARE(controller.filesDone(), int(texts.size()));
  }

  void failuresCarryTheirReasonInTheInterfaceLanguage() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("Primo."), QStringLiteral("fail"),
                                 QStringLiteral("locked"), QStringLiteral("pages"),
                                 QStringLiteral("Con [PERSONA_1] dentro.")}));
    QTRY_VERIFY(!controller.working());
    const auto& files = controller.files();
    QCOMPARE(files[1].reason, QStringLiteral("Token limit too low."));
    QVERIFY(!files[2].reason.isEmpty());
    QCOMPARE(files[3].reason, QStringLiteral("over 500 pages"));
    QCOMPARE(files[4].reason, QStringLiteral("Already contains placeholders: load it on its own."));
    QVERIFY(controller.overPageLimit());
    QVERIFY(!controller.overBatchLimit());
  }

  void aBatchOfTwoHundredProcessesTheFirstTwenty() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::it, &session);
    QStringList texts;
    for (int i = 0; i < 200; ++i) texts << QStringLiteral("Documento numero %1.").arg(i + 1);
    controller.start(writeFiles(texts));
    QCOMPARE(controller.filesToProcess(), 20);
    QTRY_VERIFY(!controller.working());
    QCOMPARE(state->reads.load(), 20);
    QCOMPARE(controller.readyCount(), 20);
    QVERIFY(controller.overBatchLimit());
    QCOMPARE(controller.files()[20].status, BatchFileStatus::Limited);
    QCOMPARE(controller.files()[199].reason, QStringLiteral("oltre i 20 file del lotto"));
    QCOMPARE(controller.downloadName(), QStringLiteral("Tarvela.zip"));
  }

  void oneSessionMapNumbersValuesAcrossTheBatchAndRestoresTheJoinedText() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    QSignalSpy changed(&controller, &BatchController::sessionMapChanged);
    controller.start(writeFiles({QStringLiteral("Scrivere a mario.rossi@esempio.it entro lunedì."),
                                 QStringLiteral("Copia a mario.rossi@esempio.it e a anna.verdi@esempio.it.")}));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(changed.count(), 1);
    QVERIFY(session.map());
    const QString joined = controller.joinedText();
    QCOMPARE(joined.count(QStringLiteral("[EMAIL_1]")), 2);
    QVERIFY(joined.contains(QStringLiteral("[EMAIL_2]")));
    QVERIFY(!joined.contains(QStringLiteral("@esempio.it")));
    QCOMPARE(session.documentName(), QStringLiteral("Tarvela"));
    QCOMPARE(session.placeholders(), 2);

    const std::u16string original =
        u"— Document 1 —\nScrivere a mario.rossi@esempio.it entro lunedì.\n\n"
        u"— Document 2 —\nCopia a mario.rossi@esempio.it e a anna.verdi@esempio.it.";
    QVERIFY(mask::restore(toU16(joined), *session.map()).text == original);
    // After the commit that precedes copying, the Session map still restores it.
    QCOMPARE(controller.commit(), Commit::Done);
    QVERIFY(mask::restore(toU16(joined), *session.map()).text == original);
    QCOMPARE(controller.commit(), Commit::Done);  // committing again adds nothing
  }

  void cancellingStopsTheRunningFileAndDropsItsOutcome() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::en, &session);
    QSignalSpy cleared(&controller, &BatchController::sessionCleared);
    controller.start(writeFiles({QStringLiteral("Primo."), QStringLiteral("slow"), QStringLiteral("Terzo.")}));
    QTRY_COMPARE(controller.files()[1].status, BatchFileStatus::Processing);
    QCOMPARE(controller.files()[0].status, BatchFileStatus::Ready);
    const auto before = std::chrono::steady_clock::now();
    controller.cancel();
    QVERIFY(!controller.working());
    QVERIFY(controller.cancelled());
    QVERIFY(!controller.outputsEnabled());
    QCOMPARE(controller.files()[1].status, BatchFileStatus::Queued);
    QTRY_VERIFY(state->stopped.load());
    QVERIFY(std::chrono::steady_clock::now() - before < std::chrono::milliseconds(1000));
    QTest::qWait(100);
    QCOMPARE(state->reads.load(), 2);  // the third file was never read
    QCOMPARE(controller.files()[2].status, BatchFileStatus::Queued);
    QVERIFY(!session.map());
    QCOMPARE(cleared.count(), 2);  // at the start and at the cancel

    // Trying again processes the whole batch.
    controller.retry();
    QVERIFY(controller.working());
  }

  void aNewBatchSupersedesTheRunningOne() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("slow"), QStringLiteral("Secondo.")}));
    QTRY_COMPARE(controller.files()[0].status, BatchFileStatus::Processing);
    QTemporaryDir other;
    const QStringList next{tarvela::test_support::writeFile(other, QStringLiteral("a.txt"), "Alfa."),
                           tarvela::test_support::writeFile(other, QStringLiteral("b.txt"), "Beta.")};
    controller.start(next);
    QTRY_VERIFY(!controller.working());
    QTRY_VERIFY(state->stopped.load());
    QCOMPARE(controller.files()[0].fileName, QStringLiteral("a.txt"));
    QCOMPARE(controller.joinedText(), QStringLiteral("— Document 1 —\nAlfa.\n\n— Document 2 —\nBeta."));
  }

  void theDownloadHoldsEveryOutputAndReceiptOrNothing() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("Primo."), QStringLiteral("fail"), QStringLiteral("Terzo.")}));
    QTRY_VERIFY(!controller.working());
    std::vector<BatchDownload> finished;
    connect(&controller, &BatchController::downloadFinished, [&](BatchDownload outcome, const QString&) { finished.push_back(outcome); });

    const QString archive = folder_.filePath(QStringLiteral("Tarvela.zip"));
    controller.saveDownload(archive);
    QTRY_COMPARE(finished.size(), size_t(1));
    QCOMPARE(finished[0], BatchDownload::Saved);
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    const docx::DocxPackage zip(bytes);
    QCOMPARE(zip.read("Document 1.md").value_or(""), std::string("— Document 1 —\nPrimo."));
    QVERIFY(zip.read("Document 1.receipt.md"));
    QVERIFY(zip.read("Document 1.receipt.json"));
    QVERIFY(zip.read("Document 3.md"));
    QVERIFY(!zip.read("Document 2.md"));  // the failed file is left out

    // A folder that does not exist: nothing is written, not even a temporary file.
    const QString missing = folder_.filePath(QStringLiteral("absent/Tarvela.zip"));
    controller.saveDownload(missing);
    QTRY_COMPARE(finished.size(), size_t(2));
    QCOMPARE(finished[1], BatchDownload::WriteFailed);
    QVERIFY(!QFileInfo::exists(folder_.filePath(QStringLiteral("absent"))));
  }

  void oneReadyFileIsDownloadedUnderItsOwnName() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::it, &session);
    controller.start(writeFiles({QStringLiteral("locked"), QStringLiteral("Secondo.")}));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.downloadName(), QStringLiteral("Documento 2.md"));
    std::vector<BatchDownload> finished;
    connect(&controller, &BatchController::downloadFinished, [&](BatchDownload outcome, const QString&) { finished.push_back(outcome); });
    const QString path = folder_.filePath(QStringLiteral("Documento 2.md"));
    controller.saveDownload(path);
    QTRY_COMPARE(finished.size(), size_t(1));
    QCOMPARE(finished[0], BatchDownload::Saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("— Documento 2 —\nSecondo."));
  }
};

QTEST_GUILESS_MAIN(BatchControllerTest)
#include "batch_controller_test.moc"
