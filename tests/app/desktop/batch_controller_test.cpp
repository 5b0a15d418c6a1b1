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

#include "app/batch.h"
#include "app/desktop/batch_controller.h"
#include "app/pipeline.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "mask/map_file.h"
#include "mask/restore.h"
#include "support/temporary_files.h"

using namespace tarvela;
using namespace tarvela::desktop;

namespace {

// Shared by a test and its reader, which runs on another thread while the test polls; the counters
// are atomic for that reason.
struct ReaderState {
  // Counted on entry, so a read that throws is included.
  std::atomic<int> reads{0};
  std::atomic<bool> stopped{false};  // a slow read ended because its stop signal fired
};

// Reads the file as plain text. A text starting with "locked" is a
// password-protected PDF, "pages" a document over the page limit, "fail"
// fails as a token limit that is too low, "oom" runs out of memory, and
// "slow" takes two seconds with a stop point every millisecond.
BatchFileReader fakeReader(std::shared_ptr<ReaderState> state) {
  // The closure holds its own reference to the state, so the counters stay alive for a read that
  // is still ending after its batch was cancelled.
  return [state](const AnalysisRequest& request) {
    ++state->reads;
    const std::string& bytes = request.bytes;
    if (bytes.rfind("locked", 0) == 0) throw Failure::pdfPasswordProtected();
    // 501 is one page over the limit of 500 named in the expected reason, so the request's own
    // check ends the read.
    if (bytes.rfind("pages", 0) == 0) request.checkPageCount(501);
    if (bytes.rfind("fail", 0) == 0) throw Failure::tokenLimitTooLow();
    // This is not a Failure, so it shows that an exception of another type also ends just its own
    // file, with a general reason.
    if (bytes.rfind("oom", 0) == 0) throw std::bad_alloc();
    if (bytes.rfind("slow", 0) == 0) {
      // stopPoint() takes no argument; the scope is what connects it to this request's stop
      // signal. Without it the loop could not be interrupted.
      const JobStopScope scope(request.stop);
      try {
        // 2000 sleeps of at least 1 ms take two seconds or more. The cancelling test allows less
        // than one second, so a read that simply ran to its end could not pass it.
        for (int i = 0; i < 2000; ++i) {
          stopPoint();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      } catch (const JobStopped&) {
        // The flag is set before rethrowing: the test learns that the signal arrived, and the
        // caller still receives JobStopped.
        state->stopped = true;
        throw;
      }
    }
    // The job is filled by hand, with the Markdown equal to the raw text and no spans. Detection
    // and masking are thus left to the controller, and expected texts can be written down
    // directly.
    DocumentJob job;
    job.fileName = request.fileName;
    job.originalSha256 = sha256Hex(std::string_view(bytes));
    job.kind = "txt";
    job.rawText = fromUtf8(bytes);
    job.markdown = job.rawText;
    return job;
  };
}

// A QString holds UTF-16, so its units are copied as they are. The explicit size keeps the copy
// from depending on a terminator.
std::u16string toU16(const QString& text) { return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }

// A file that cannot be opened yields a marker with its path, so a failed comparison names the
// file instead of showing an empty text.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing %1>").arg(path);
}

// The text of the ready file at `index`, as its review panel shows it.
QString fileText(const BatchController& controller, size_t index) {
  // readyFile gives null for a file that is not ready; the marker then makes the comparison fail
  // with a readable text instead of a crash.
  const BatchFileResult* file = controller.readyFile(index);
  return file ? QString::fromStdU16String(file->rendered.text) : QStringLiteral("<not ready>");
}

// The Session map restores the joined text exactly into `original`.
bool restoresJoined(const BatchController& controller, const SessionState& session, const std::u16string& original) {
  // Without a map the answer is false, which avoids dereferencing an empty value. With one, both
  // are required: an exact restore and the expected text.
  if (!session.map()) return false;
  const mask::RestoreResult restored = mask::restore(toU16(controller.joinedText()), *session.map());
  return restored.exact() && restored.text == original;
}

// The letter holds two addresses and the copy repeats the second one. Across a batch they must
// become [EMAIL_1] and [EMAIL_2] in the first file and [EMAIL_2] again in the second. The texts
// are UTF-8 with an accented letter, so they are converted with fromUtf8 before use.
const char* const kLetter = "Scrivere a mario.rossi@esempio.it e a anna.verdi@esempio.it entro lunedì.";
const char* const kCopy = "Copia a anna.verdi@esempio.it per conoscenza.";
}  // namespace

// Each private slot is a case that Qt Test runs by itself, except the one ending in _data, which
// supplies rows to its namesake. The usual pattern is to start a batch and then wait with
// QTRY_VERIFY(!controller.working()), which runs the event loop so that results from the worker
// can arrive. The session is declared before the controller, because the controller keeps a
// pointer to it and must be destroyed first.
class BatchControllerTest : public QObject {
  Q_OBJECT

 private:
  // One folder for all cases, removed with the test object. The cases reuse the same file names in
  // it, so a case must write its own files before starting a batch.
  QTemporaryDir folder_;

  // Files are numbered from 1 in the order of the texts: texts[0] becomes file1.txt, the name seen
  // later in file1.tarvela.txt.
  QStringList writeFiles(const QStringList& texts) {
    QStringList paths;
    for (qsizetype i = 0; i < texts.size(); ++i) {
      paths << tarvela::test_support::writeFile(folder_, QStringLiteral("file%1.txt").arg(i + 1), texts[i].toUtf8());
    }
    return paths;
  }

 private slots:
  // An empty "joined" means that no file became ready, and the test then expects the outputs to be
  // disabled. The states are stored as int, so a mismatch is reported as two plain numbers.
  void eachFileEndsInItsStateAndTheReadyOnesAreJoined_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("joined");
    // An empty batch must end as well: no files, nothing done and no outputs.
    QTest::newRow("no file") << QStringList{} << QList<int>{} << QString();
    QTest::newRow("one file") << QStringList{QStringLiteral("Primo contratto.")}
                              << QList<int>{int(BatchFileStatus::Ready)}
                              << QStringLiteral("— Document 1 —\nPrimo contratto.");
    // The third file keeps its number although the second failed, so the joined text goes from
    // Document 1 to Document 3.
    QTest::newRow("three files, the second failing")
        << QStringList{QStringLiteral("Primo."), QStringLiteral("fail"),
                       QStringLiteral("Terzo.")}
        << QList<int>{int(BatchFileStatus::Ready), int(BatchFileStatus::Failed), int(BatchFileStatus::Ready)}
        << QStringLiteral("— Document 1 —\nPrimo.\n\n— Document 3 —\nTerzo.");
    QTest::newRow("one file out of memory")
        << QStringList{QStringLiteral("Primo."), QStringLiteral("oom"), QStringLiteral("Terzo.")}
        << QList<int>{int(BatchFileStatus::Ready), int(BatchFileStatus::Failed), int(BatchFileStatus::Ready)}
        << QStringLiteral("— Document 1 —\nPrimo.\n\n— Document 3 —\nTerzo.");
    // The fake reader returns the blank text and the masked one without complaint, so those two
    // failures come from the controller's own processing and not from the read.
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
    // Polls while running the event loop, and fails if the batch has not ended within Qt Test's
    // time limit.
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.files().size(), size_t(states.size()));
    for (qsizetype i = 0; i < states.size(); ++i) QCOMPARE(int(controller.files()[i].status), states[i]);
    QCOMPARE(controller.outputsEnabled(), !joined.isEmpty());
    if (!joined.isEmpty()) QCOMPARE(controller.joinedText(), joined);
    // Failed, locked and limited files count as done too, so progress reaches the total even when
    // nothing is ready.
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
    // A file with too many pages and one beyond the twentieth both end as Limited. These two flags
    // tell the causes apart.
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
    // The number is known as soon as start returns, before any file has been processed.
    QCOMPARE(controller.filesToProcess(), 20);
    QTRY_VERIFY(!controller.working());
    // Files past the limit are not even opened: 200 are given, 20 are read, and indexes 20 to 199
    // are marked Limited.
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
    // The signal comes once for the whole batch, not once per file.
    QCOMPARE(changed.count(), 1);
    QVERIFY(session.map());
    const QString joined = controller.joinedText();
    // The address shared by both files has one number, so [EMAIL_1] appears twice. With [EMAIL_2]
    // that makes two placeholders in the session, although three addresses were masked.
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
    // Waiting for the second file to be under way puts the cancel in the middle of a read. Files
    // are taken in turn, so the first is already Ready here.
    QTRY_COMPARE(controller.files()[1].status, BatchFileStatus::Processing);
    QCOMPARE(controller.files()[0].status, BatchFileStatus::Ready);
    const auto before = std::chrono::steady_clock::now();
    controller.cancel();
    // Cancelling takes effect at once for the caller, even though the reader thread may still be
    // on its way to the next stop point. That is why the stopped flag is polled further down and
    // not checked here.
    QVERIFY(!controller.working());
    QVERIFY(controller.cancelled());
    QVERIFY(!controller.outputsEnabled());
    // The interrupted file goes back to Queued instead of Failed, since its outcome is dropped.
    QCOMPARE(controller.files()[1].status, BatchFileStatus::Queued);
    QTRY_VERIFY(state->stopped.load());
    QVERIFY(std::chrono::steady_clock::now() - before < std::chrono::milliseconds(1000));
    // Keeps the event loop running a little longer, so that a late result or a wrongly started
    // third read would show in the checks that follow.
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
    // The first batch must really be reading before it is replaced, otherwise there would be no
    // running file to stop.
    QTRY_COMPARE(controller.files()[0].status, BatchFileStatus::Processing);
    QTemporaryDir other;
    const QStringList next{tarvela::test_support::writeFile(other, QStringLiteral("a.txt"), "Alfa."),
                           tarvela::test_support::writeFile(other, QStringLiteral("b.txt"), "Beta.")};
    // No cancel comes first: start itself has to stop the old read and keep its outcome out of the
    // new list.
    controller.start(next);
    QTRY_VERIFY(!controller.working());
    // The new batch can finish before the old read has noticed its stop signal, so this needs a
    // wait of its own.
    QTRY_VERIFY(state->stopped.load());
    QCOMPARE(controller.files()[0].fileName, QStringLiteral("a.txt"));
    QCOMPARE(controller.joinedText(), QStringLiteral("— Document 1 —\nAlfa.\n\n— Document 2 —\nBeta."));
  }

  void theDownloadHoldsEveryOutputAndReceiptOrNothing() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("Primo."), QStringLiteral("fail"), QStringLiteral("Terzo.")}));
    QTRY_VERIFY(!controller.working());
    // Saving finishes later, through a signal, so the outcomes are collected here and the test
    // waits for the list to grow. The same list serves both saves, hence the sizes 1 and 2.
    std::vector<BatchDownload> finished;
    connect(&controller, &BatchController::downloadFinished, [&](BatchDownload outcome, const QString&) { finished.push_back(outcome); });

    const QString archive = folder_.filePath(QStringLiteral("Tarvela.zip"));
    controller.saveDownload(archive);
    QTRY_COMPARE(finished.size(), size_t(1));
    QCOMPARE(finished[0], BatchDownload::Saved);
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    // A .docx file is a ZIP archive, so the package reader also serves to look into the download.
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
    // The missing folder must not be created as a side effect of the failed save.
    QVERIFY(!QFileInfo::exists(folder_.filePath(QStringLiteral("absent"))));
  }

  void reasonsAreMadeAgainInTheNewLanguage() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    QStringList texts{QStringLiteral("Primo."), QStringLiteral("oom"), QStringLiteral("Con [PERSONA_1] dentro."),
                      QStringLiteral("pages")};
    // The 4 special texts and these 18 make 22 files. The first 20 are processed, and indexes 20
    // and 21 fall outside the limit.
    for (int i = 0; i < 18; ++i) texts << QStringLiteral("Altro %1.").arg(i);
    controller.start(writeFiles(texts));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.files()[1].reason, QStringLiteral("This file could not be processed."));
    // Changes only the language, with no new run: the reasons must be made again from what is
    // known about each failure, not translated from the text shown.
    controller.setLanguage(Language::it);
    const auto& files = controller.files();
    QCOMPARE(files[0].reason, QString());
    QCOMPARE(files[1].reason, QStringLiteral("Non è stato possibile elaborare questo file."));
    QCOMPARE(files[2].reason, QStringLiteral("Contiene già segnaposto: caricalo da solo."));
    QCOMPARE(files[3].reason, QStringLiteral("oltre le 500 pagine"));
    QCOMPARE(files[21].reason, QStringLiteral("oltre i 20 file del lotto"));
    // Of the 20 files processed, three did not become ready (out of memory, already masked, too
    // many pages), which leaves 17.
    QCOMPARE(controller.readyCount(), 17);
    QVERIFY(controller.joinedText().startsWith(QStringLiteral("— Document 1 —")));  // the texts stay as made
    QCOMPARE(controller.mapFileName(), QStringLiteral("Tarvela.tarvela-mappa.json"));
  }

  void aNewFormatRendersTheFilesAgainWithoutReadingThem() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("# Lettera\n\nScrivere a **mario.rossi@esempio.it**."),
                                 QStringLiteral("Copia a mario.rossi@esempio.it.")}));
    QTRY_VERIFY(!controller.working());
    const QString markdown = controller.joinedText();
    QVERIFY(markdown.contains(QStringLiteral("**[EMAIL_1]**")));
    // The expected original is taken from the first Markdown output. The return to "md" at the end
    // of the loop is checked against it, with the map as it stands by then.
    const std::u16string original = mask::restore(toU16(markdown), *session.map()).text;

    QString plain;
    // The order matters: "txt" fills the plain text that "pdf" is compared with, and "md" comes
    // last to show that the first output returns unchanged.
    for (const char* format : {"txt", "pdf", "md"}) {
      controller.setFormat(QString::fromLatin1(format));
      QCOMPARE(controller.format(), QString::fromLatin1(format));
      QVERIFY(!controller.outputsEnabled());  // until the files are rendered
      QTRY_VERIFY(controller.outputsEnabled());
      const QString joined = controller.joinedText();
      QCOMPARE(joined.count(QStringLiteral("[EMAIL_1]")), 2);
      QCOMPARE(controller.readyFile(0)->artifactName, std::u16string(u"file1.tarvela.") + fromUtf8(format));
      if (std::string(format) == "txt") {
        plain = joined;
        QVERIFY(!joined.contains(QStringLiteral("**")));
      } else if (std::string(format) == "pdf") {
        // For a PDF the joined text is the plain one, since that is what can be copied. The
        // document itself is in the rendered bytes, which begin with the %PDF signature.
        QCOMPARE(joined, plain);
        QVERIFY(controller.readyFile(1)->rendered.bytes.rfind("%PDF", 0) == 0);
      } else {
        QCOMPARE(joined, markdown);
        QVERIFY(restoresJoined(controller, session, original));
      }
      // The Session map restores what would be copied now.
      QVERIFY(mask::restore(toU16(joined), *session.map()).exact());
    }
    // Still the two reads of the start: three changes of format were served from the jobs already
    // held.
    QCOMPARE(state->reads.load(), 2);
    QCOMPARE(controller.downloadName(), QStringLiteral("Tarvela.zip"));
  }

  void aFormatTheFilesCannotBeWrittenInBringsThePreviousOneBack() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    // One character the PDF writer cannot write is enough to refuse the format for the whole
    // batch, although the second file has none.
    controller.start(writeFiles({QStringLiteral("Testo con un carattere che il PDF non scrive: \u4E2D."),
                                 QStringLiteral("Secondo.")}));
    QTRY_VERIFY(!controller.working());
    const QString before = controller.joinedText();
    controller.setFormat(QStringLiteral("pdf"));
    QTRY_VERIFY(!controller.working());
    // The format, the joined text and the outputs all return to their earlier state together, so
    // the format shown is the one the files are really in.
    QCOMPARE(controller.format(), QStringLiteral("md"));
    QCOMPARE(controller.notice(), BatchNotice::ExportBlocked);
    QCOMPARE(controller.joinedText(), before);
    QVERIFY(controller.outputsEnabled());  // the files in the previous format may still leave
  }

  void settingsAreIgnoredWhileTheBatchWorks() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    // The event loop does not run between start and the checks, so the batch is certain to be
    // still working when the settings are tried.
    controller.start(writeFiles({QStringLiteral("slow"), QStringLiteral("Secondo.")}));
    QVERIFY(controller.working());
    controller.setFormat(QStringLiteral("txt"));
    controller.setProtect(false);
    controller.setReduce(false);
    QCOMPARE(controller.format(), QStringLiteral("md"));
    QVERIFY(controller.protect());
    QVERIFY(controller.reduce());
    // Ends the two-second read early instead of leaving it to run out.
    controller.cancel();
  }

  void withoutProtectionNoSessionMapIsHeld() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::en, &session);
    controller.start(writeFiles({QString::fromUtf8(kLetter), QString::fromUtf8(kCopy)}));
    QTRY_VERIFY(!controller.working());
    QVERIFY(session.map());
    controller.setProtect(false);
    QVERIFY(controller.working());
    // The map goes as soon as protection is switched off, before the new run has produced
    // anything. A map of masked text must not outlive the outputs it belonged to.
    QVERIFY(!session.map());
    QTRY_VERIFY(!controller.working());
    QVERIFY(!session.map());
    QVERIFY(controller.joinedText().contains(QStringLiteral("mario.rossi@esempio.it")));
    // Committing succeeds with nothing to commit, and must not bring a map into being.
    QCOMPARE(controller.commit(), Commit::Done);
    QVERIFY(!session.map());
    // Two files read twice, once per run, give 4. The run with protection on again comes after
    // this check.
    QCOMPARE(state->reads.load(), 4);  // processed again from the files

    controller.setProtect(true);
    QTRY_VERIFY(!controller.working());
    QVERIFY(session.map());
    QVERIFY(!controller.joinedText().contains(QStringLiteral("mario.rossi")));
  }

  void aValueClickedInOneFileGoesBackInClearThereAndTheNumberingHolds() {
    auto state = std::make_shared<ReaderState>();
    SessionState session;
    BatchController controller(fakeReader(state), Language::en, &session);
    controller.start(writeFiles({QString::fromUtf8(kLetter), QString::fromUtf8(kCopy)}));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(fileText(controller, 0),
             QStringLiteral("— Document 1 —\nScrivere a [EMAIL_1] e a [EMAIL_2] entro lunedì."));
    QCOMPARE(fileText(controller, 1), QStringLiteral("— Document 2 —\nCopia a [EMAIL_2] per conoscenza."));
    // The second file's panel checks its own value and every value of its map.
    std::vector<std::u16string> secondValues = controller.reviewValues(1);
    // The order of the values is not part of what is promised, so they are sorted before the
    // comparison.
    std::sort(secondValues.begin(), secondValues.end());
    QVERIFY(secondValues == std::vector<std::u16string>({u"anna.verdi@esempio.it", u"mario.rossi@esempio.it"}));

    // A click on the chip of the first file's first address.
    controller.toggleValue(0, QStringLiteral("mario.rossi@esempio.it"));
    QVERIFY(controller.working());
    QTRY_VERIFY(!controller.working());
    // The second address stays [EMAIL_2] although [EMAIL_1] no longer appears in any output.
    // Renumbering would break replies made from the earlier text.
    QCOMPARE(fileText(controller, 0),
             QStringLiteral("— Document 1 —\nScrivere a mario.rossi@esempio.it e a [EMAIL_2] entro lunedì."));
    QCOMPARE(fileText(controller, 1), QStringLiteral("— Document 2 —\nCopia a [EMAIL_2] per conoscenza."));
    // Two reads at the start and one after the click make 3. The file clicked on is rendered from
    // the job kept for review, and only the other one is read again.
    QCOMPARE(state->reads.load(), 3);  // the reviewed file was not read again
    // The address in clear is still a value to check in its panel.
    const std::vector<std::u16string> values = controller.reviewValues(0);
    QVERIFY(std::find(values.begin(), values.end(), u"mario.rossi@esempio.it") != values.end());
    const std::u16string original = std::u16string(u"— Document 1 —\n") + fromUtf8(kLetter) +
                                    u"\n\n— Document 2 —\n" + fromUtf8(kCopy);
    // The joined text now mixes a clear address with placeholders. Restoring leaves the clear one
    // as it is, so the result still equals the full original.
    QVERIFY(restoresJoined(controller, session, original));

    // A click on the value in clear protects it again, with its number.
    controller.toggleValue(0, QStringLiteral("mario.rossi@esempio.it"));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(fileText(controller, 0),
             QStringLiteral("— Document 1 —\nScrivere a [EMAIL_1] e a [EMAIL_2] entro lunedì."));

    // "Protect this" on a word: every occurrence in that file only.
    controller.addValue(1, QStringLiteral("Copia"), QStringLiteral("RISERVATO"));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(fileText(controller, 1), QStringLiteral("— Document 2 —\n[RISERVATO_1] a [EMAIL_2] per conoscenza."));
    QVERIFY(restoresJoined(controller, session, original));

    // A value that does not occur in the file changes no text; the notice reports it together with
    // the value that was sought.
    controller.addValue(1, QStringLiteral("assente"), QStringLiteral("RISERVATO"));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.notice(), BatchNotice::NotFound);
    QCOMPARE(controller.noticeValue(), QStringLiteral("assente"));
  }

  void aReviewedFileFollowsItsNewPositionWhenAnEarlierOneIsRemoved() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QStringLiteral("Primo."), QString::fromUtf8(kCopy)}));
    QTRY_VERIFY(!controller.working());
    // The choice is made while the file is at index 1. After the removal it must be found at index
    // 0, so it has to belong to the file and not to the position.
    controller.toggleValue(1, QStringLiteral("anna.verdi@esempio.it"));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(fileText(controller, 1), QStringLiteral("— Document 2 —\nCopia a anna.verdi@esempio.it per conoscenza."));
    controller.remove(0);
    QTRY_VERIFY(!controller.working());
    QCOMPARE(fileText(controller, 0), QStringLiteral("— Document 1 —\nCopia a anna.verdi@esempio.it per conoscenza."));
    // With one ready file left the download is that file itself, no longer an archive, and its
    // name uses the new number.
    QCOMPARE(controller.downloadName(), QStringLiteral("Document 1.md"));
    // The value left in clear is still a value the panel marks.
    const std::vector<std::u16string> values = controller.reviewValues(0);
    QVERIFY(std::find(values.begin(), values.end(), u"anna.verdi@esempio.it") != values.end());
  }

  void anEditMustKeepThePlaceholders() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QString::fromUtf8(kLetter), QString::fromUtf8(kCopy)}));
    QTRY_VERIFY(!controller.working());
    // Kept to check at the end that a text already shown, and perhaps copied, can still be
    // restored after the edit.
    const QString shown = fileText(controller, 1);

    // A Placeholder removed: the outputs are blocked until it is back.
    controller.editFile(1, QStringLiteral("— Document 2 —\nCopia a per conoscenza."));
    QVERIFY(controller.editBlocked());
    QCOMPARE(controller.notice(), BatchNotice::PlaceholdersChanged);
    QVERIFY(!controller.outputsEnabled());
    // Blocked outputs also block the commit, so a text that lacks a placeholder cannot enter the
    // session as finished.
    QCOMPARE(controller.commit(), Commit::NotReady);

    // An edit around the Placeholders is kept, and the map follows it.
    const QString edited = QStringLiteral("— Document 2 —\nCopia per [EMAIL_2], in conoscenza.");
    controller.editFile(1, edited);
    QTRY_VERIFY(!controller.working());
    QVERIFY(!controller.editBlocked());
    QCOMPARE(controller.notice(), BatchNotice::None);
    QCOMPARE(fileText(controller, 1), edited);
    QVERIFY(controller.joinedText().endsWith(edited));
    // The expected original contains the edited wording with the address put back: the map must
    // restore the text as edited, not the one first read.
    const std::u16string restored = std::u16string(u"— Document 1 —\n") + fromUtf8(kLetter) +
                                    u"\n\n— Document 2 —\nCopia per anna.verdi@esempio.it, in conoscenza.";
    QVERIFY(restoresJoined(controller, session, restored));
    // The text shown before the edit stays restorable once committed.
    QCOMPARE(controller.commit(), Commit::Done);
    // The commit must add the edited version without dropping what the earlier one needs.
    QVERIFY(mask::restore(toU16(shown), *session.map()).exact());
  }

  void theSavedMapIsReadBackWithThePassphraseAndRestoresTheJoinedText() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::en, &session);
    controller.start(writeFiles({QString::fromUtf8(kLetter), QString::fromUtf8(kCopy)}));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.mapFileName(), QStringLiteral("Tarvela.tarvela-map.json"));
    // Until the map has been saved, leaving would lose the means to restore the text. The
    // confirmation is therefore wanted here and no longer after the save succeeds.
    QVERIFY(session.needsLeaveConfirmation());
    std::vector<MapSave> finished;
    connect(&controller, &BatchController::mapSaveFinished, [&](MapSave outcome, const QString&) { finished.push_back(outcome); });

    const QString path = folder_.filePath(QStringLiteral("Tarvela.tarvela-map.json"));
    controller.saveMap(QStringLiteral("una frase lunga"), path);
    QTRY_COMPARE(finished.size(), size_t(1));
    QCOMPARE(finished[0], MapSave::Saved);
    QVERIFY(!session.needsLeaveConfirmation());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The map is read from the saved file and not from the session, so this proves that the file
    // and the passphrase are enough to restore the text.
    const mask::SessionMap map = mask::decryptMap(file.readAll().toStdString(), u"una frase lunga");
    const std::u16string original = std::u16string(u"— Document 1 —\n") + fromUtf8(kLetter) +
                                    u"\n\n— Document 2 —\n" + fromUtf8(kCopy);
    const mask::RestoreResult restored = mask::restore(toU16(controller.joinedText()), map);
    QVERIFY(restored.exact());
    QVERIFY(restored.text == original);

    // A folder that does not exist: nothing is written.
    controller.saveMap(QStringLiteral("una frase lunga"), folder_.filePath(QStringLiteral("absent/map.json")));
    QTRY_COMPARE(finished.size(), size_t(2));
    QCOMPARE(finished[1], MapSave::WriteFailed);
  }

  void oneReadyFileIsDownloadedUnderItsOwnName() {
    SessionState session;
    BatchController controller(fakeReader(std::make_shared<ReaderState>()), Language::it, &session);
    // The locked file comes first so that the single ready one is second: its name and heading
    // must say 2, its place in the batch, and not 1.
    controller.start(writeFiles({QStringLiteral("locked"), QStringLiteral("Secondo.")}));
    QTRY_VERIFY(!controller.working());
    QCOMPARE(controller.downloadName(), QStringLiteral("Documento 2.md"));
    std::vector<BatchDownload> finished;
    connect(&controller, &BatchController::downloadFinished, [&](BatchDownload outcome, const QString&) { finished.push_back(outcome); });
    const QString path = folder_.filePath(QStringLiteral("Documento 2.md"));
    controller.saveDownload(path);
    QTRY_COMPARE(finished.size(), size_t(1));
    QCOMPARE(finished[0], BatchDownload::Saved);
    QCOMPARE(readAll(path), QStringLiteral("— Documento 2 —\nSecondo."));
    // Its Receipt goes beside it, as the archive holds it.
    QVERIFY(readAll(folder_.filePath(QStringLiteral("Documento 2.ricevuta.md"))).startsWith(QStringLiteral("# Ricevuta Tarvela")));
    const QString json = readAll(folder_.filePath(QStringLiteral("Documento 2.ricevuta.json")));
    QVERIFY(json.contains(QStringLiteral("\"kind\": \"tarvela-ricevuta\"")));
    // The receipt's digest is that of the UTF-8 output including the heading line, so it matches
    // the bytes of the saved file.
    QVERIFY(json.contains(QString::fromStdString(sha256Hex(std::string_view("— Documento 2 —\nSecondo.")))));
  }
};

// Runs the cases with a core application and no GUI: the event loop is there for signals from the
// worker, and no display is needed. The .moc include below it is required because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(BatchControllerTest)
#include "batch_controller_test.moc"
