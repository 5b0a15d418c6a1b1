// The batch view in the real window on the offscreen platform: several
// dropped files open it, each file shows its state and failure, "Copy all"
// copies the joined text, the download is one archive of every output and
// Receipt, the batch's map reaches the Restore section, and "New file" leads
// back to the single-document screen. Files are read by the program's own
// pipeline.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "../app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "ingest/docx/docx_package.h"
#include "support/temporary_files.h"
#include "app/batch.h"
#include "mask/map_file.h"
#include "mask/restore.h"
#include "ui/batch_review_list.h"
#include "ui/batch_screen.h"
#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/main_window.h"
#include "ui/map_box.h"
#include "ui/prepare_screen.h"
#include "ui/review_panel.h"

using namespace tarvela;
using namespace tarvela::ui;

namespace {

// Detection loads its word lists on first use: allow for it.
constexpr int kBatchTimeoutMs = 60000;

// A drop of files on a drop zone, as the zone reports it.
void drop(DropZone* zone, const QStringList& paths) {
  // The signal carries URLs, so local paths are turned into file URLs first. Emitting the signal
  // by hand takes the place of a drag and drop, which would need real mouse and MIME events.
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  emit zone->filesDropped(urls);
}

}  // namespace

// Each test builds its own window over preferences that init() sets up again, then finds widgets
// by object name. Names such as batchFileState-N count files from 0, while the labels in the texts
// count from 1: the file at index 2 is "Document 3".
class BatchScreenTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves the whole run, and a file written again under the same name replaces the
  // earlier one. Members are destroyed in reverse order, so the store goes before the settings it
  // was built on, and the folder goes last.
  QTemporaryDir folder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<desktop::PreferencesStore> preferences_;

  // The window is shown at once because isVisible() is false for any widget whose top-level window
  // is hidden, and many checks here depend on it. The window must not outlive preferences_, which
  // it is given by reference to the object.
  std::unique_ptr<MainWindow> makeWindow(Language language) {
    FrameOptions options;
    options.language = language;
    // The factory lambda holds its own shared pointer, so the fake's state stays alive as long as
    // the factory does, well after this function has returned.
    auto state = std::make_shared<desktop::testing::FakeEngineState>();
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    auto window = std::make_unique<MainWindow>(std::move(options), *preferences_);
    window->show();
    return window;
  }

  QString write(const QString& name, const QByteArray& bytes) {
    return tarvela::test_support::writeFile(folder_, name, bytes);
  }

  // The search goes through all descendants and gives null when the name or the type does not
  // match, so a caller that wants a readable failure has to check the pointer before using it.
  template <typename T>
  static T* child(const MainWindow& window, const QString& objectName) {
    return window.findChild<T*>(objectName);
  }

  // Two files with the same address, processed in the window's batch view.
  BatchScreen* processTwoLetters(MainWindow& window) {
    // The order of the paths fixes the indexes the callers use: lettera.txt is file 0 and
    // copia.txt is file 1.
    window.prepareScreen()->openPaths({write(QStringLiteral("lettera.txt"), "Scrivere a mario.rossi@esempio.it entro lunedì."),
                                       write(QStringLiteral("copia.txt"), "Copia a mario.rossi@esempio.it per conoscenza.")});
    auto* batch = window.findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    // The QTRY macros leave a function with a plain return, which does not compile in one that
    // returns a value. Hence qWaitFor, which also runs the event loop, and a null result on
    // timeout that callers test with QVERIFY.
    if (!batch || !QTest::qWaitFor([batch] { return !batch->controller().working(); }, kBatchTimeoutMs)) return nullptr;
    return batch;
  }

  // A missing label gives a text that names it, so the comparison fails with the name in its
  // message instead of crashing on a null pointer.
  static QString text(const MainWindow& window, const QString& objectName) {
    auto* label = window.findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(objectName);
  }

 private slots:
  // Qt Test calls this before each test function. Removing the file simply fails when there is
  // none, as on the first run, and the store is built after the settings it needs.
  void init() {
    QFile::remove(folder_.filePath(QStringLiteral("settings.ini")));
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
  }

  // The middle file holds nothing but white space and must fail without stopping its neighbours.
  // It also leaves a gap in the numbering, which the copied text and the archive must both keep.
  void droppedFilesAreProcessedCopiedAndDownloadedTogether() {
    auto window = makeWindow(Language::en);
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    // The batch screen exists from the start but hidden, so the visibility check after the drop
    // shows a real change.
    QVERIFY(batch && !batch->isVisible());
    const QStringList files{write(QStringLiteral("lettera.txt"), "Scrivere a mario.rossi@esempio.it entro lunedì."),
                            write(QStringLiteral("vuoto.txt"), " \n "),
                            write(QStringLiteral("copia.txt"), "Copia a mario.rossi@esempio.it per conoscenza.")};
    drop(window->findChild<DropZone*>(QStringLiteral("dropZone")), files);
    // No waiting here: the screens must change places during the drop itself, before any file has
    // been processed.
    QVERIFY(batch->isVisible());
    QVERIFY(!window->prepareScreen()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QCOMPARE(text(*window, QStringLiteral("batchFileName-1")), QStringLiteral("vuoto.txt"));
    // Just the end is compared for a ready file, since a page figure comes before it. The failed
    // file below has a dash in that place, so its whole text can be compared.
    QVERIFY(text(*window, QStringLiteral("batchFileState-0")).endsWith(QStringLiteral(" · ready")));
    QCOMPARE(text(*window, QStringLiteral("batchFileState-1")), QStringLiteral("pages — · retry needed"));
    QCOMPARE(text(*window, QStringLiteral("batchFileReason-1")), QStringLiteral("There is no readable text in the file."));
    QVERIFY(window->findChild<QPushButton*>(QStringLiteral("batchRetry-1"))->isVisible());
    QVERIFY(text(*window, QStringLiteral("batchFileState-2")).endsWith(QStringLiteral(" · ready")));
    // One failed file does not keep the batch from handing its map to the session. The map goes
    // under the name "Tarvela", not under the name of one of the files.
    QVERIFY(window->session().map());
    QCOMPARE(window->session().documentName(), QStringLiteral("Tarvela"));

    window->findChild<QPushButton*>(QStringLiteral("batchCopyAll"))->click();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("— Document 1 —\n")));
    // The third file stays "Document 3" although the second gave no text, so a number in the copy
    // still points to the same row of the list.
    QVERIFY(copied.contains(QStringLiteral("\n\n— Document 3 —\n")));
    // The address stands once in each ready file and gets the same Placeholder in both: 1 + 1 = 2
    // occurrences of [EMAIL_1]. Separate numbering per file or a skipped file would change the
    // figure or the label.
    QCOMPARE(copied.count(QStringLiteral("[EMAIL_1]")), 2);
    QVERIFY(!copied.contains(QStringLiteral("mario.rossi")));
    QCOMPARE(text(*window, QStringLiteral("batchStatus")),
             QStringLiteral("Text copied. Check the destination before sharing."));

    auto* download = window->findChild<QPushButton*>(QStringLiteral("batchDownload"));
    // Two files are ready, so the button offers an archive. With a single ready file it reads
    // "Save", as oneReadyFileIsSavedWithItsReceipt checks.
    QCOMPARE(download->text(), QStringLiteral("Save ZIP"));
    const QString archive = folder_.filePath(QStringLiteral("Tarvela.zip"));
    // The answer to the save dialog has to be set before the click that asks for it.
    dialogs::setNextSaveFile(archive);
    download->click();
    // The whole text is compared, so the message left by the copy, which begins with "Text
    // copied.", cannot end the wait early. The archive is opened after this point, once the save
    // has been reported.
    QTRY_COMPARE(text(*window, QStringLiteral("batchStatus")), QStringLiteral("Check the destination before sharing."));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    // The package reader for DOCX serves here as a plain ZIP reader, because a DOCX file is itself
    // a ZIP archive.
    const docx::DocxPackage zip(bytes);
    // Two ready files with a text and two receipts each make 2 × 3 = 6 entries. The name is passed
    // to QVERIFY2 so that a failure says which entry is absent.
    for (const char* name : {"Document 1.md", "Document 1.receipt.md", "Document 1.receipt.json", "Document 3.md",
                             "Document 3.receipt.md", "Document 3.receipt.json"}) {
      QVERIFY2(zip.read(name).has_value(), name);
    }
    QVERIFY(!zip.read("Document 2.md"));
    QVERIFY(zip.read("Document 3.md")->find("[EMAIL_1]") != std::string::npos);

    // "New file" goes back to the single-document screen, which loads the chosen file.
    dialogs::setNextOpenFiles({files[0]});
    window->findChild<QPushButton*>(QStringLiteral("batchNewFile"))->click();
    QVERIFY(!batch->isVisible());
    QVERIFY(window->prepareScreen()->isVisible());
    QVERIFY(window->prepareScreen()->controller().hasFile());
  }

  void filesOverTheBatchLimitAreListedWithTheAlert() {
    auto window = makeWindow(Language::it);
    QStringList files;
    // File names start at 1 and row indexes at 0, so f21.txt, the one file over the limit of 20,
    // is row 20.
    for (int i = 1; i <= 21; ++i) files << write(QStringLiteral("f%1.txt").arg(i), QByteArray("Testo numero ") + QByteArray::number(i));
    window->prepareScreen()->openPaths(files);
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QCOMPARE(text(*window, QStringLiteral("batchFileState-20")), QStringLiteral("pagine — · oltre i 20 file del lotto"));
    QCOMPARE(text(*window, QStringLiteral("batchLimitAlert")),
             QStringLiteral("Massimo 20 file per lotto. Togli i file in eccesso o caricali in un nuovo lotto."));
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("batchDownload"))->text(), QStringLiteral("Salva ZIP"));

    // Removing the extra file processes the other twenty again, without the alert.
    window->findChild<QPushButton*>(QStringLiteral("batchRemove-20"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    // 21 files less the removed one leave 20. The cast gives both sides the same type, which
    // QCOMPARE requires.
    QCOMPARE(batch->controller().files().size(), size_t(20));
    // The alert label is hidden and stays in the window, so it is still found by name and its
    // visibility is what tells.
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("batchLimitAlert"))->isVisible());
  }

  void theSettingsApplyToTheWholeBatch() {
    auto window = makeWindow(Language::en);
    window->prepareScreen()->openPaths({write(QStringLiteral("lettera.txt"), "Scrivere a mario.rossi@esempio.it entro lunedì."),
                                        write(QStringLiteral("copia.txt"), "Copia a mario.rossi@esempio.it per conoscenza.")});
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    auto* protect = child<QCheckBox>(*window, QStringLiteral("batchProtectSwitch"));
    auto* reduce = child<QCheckBox>(*window, QStringLiteral("batchReduceSwitch"));
    auto* txt = child<QRadioButton>(*window, QStringLiteral("batchFormat-txt"));
    // Stops the test here if a name no longer matches, before the pointers are used below.
    QVERIFY(protect && reduce && txt);
    QCOMPARE(txt->text(), QStringLiteral("Text"));
    // While the batch works nothing can be switched.
    QVERIFY(batch->controller().working());
    // The list needs its type spelled out, because a check box and a radio button pointer have no
    // common type to deduce. Nothing has run the event loop since the files were opened, so the
    // batch is still at work.
    for (QWidget* setting : std::initializer_list<QWidget*>{protect, reduce, txt}) QVERIFY(!setting->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    for (QWidget* setting : std::initializer_list<QWidget*>{protect, reduce, txt}) QVERIFY(setting->isEnabled());
    QVERIFY(protect->isChecked() && reduce->isChecked());
    QVERIFY(child<QRadioButton>(*window, QStringLiteral("batchFormat-md"))->isChecked());

    // One review panel per ready file, showing that file's text.
    QVERIFY(batch->reviewList().panel(0) && batch->reviewList().panel(1));
    // The second file's panel carries its own number in the heading, and its address has the label
    // already given in the first file.
    QVERIFY(batch->reviewList().panel(1)->text().startsWith(QStringLiteral("— Document 2 —\nCopia a [EMAIL_1]")));
    QVERIFY(child<MapBox>(*window, QStringLiteral("batchMapBox"))->isVisible());

    // Text output: the files are rendered again, the switches stay.
    txt->click();
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QVERIFY(txt->isChecked());
    // The artifact's name keeps the stem of the source, adds ".tarvela" and takes the extension of
    // the chosen format: lettera.txt becomes lettera.tarvela.txt.
    QCOMPARE(batch->controller().readyFile(0)->artifactName, std::u16string(u"lettera.tarvela.txt"));

    // Protection off: the copy warns, no map is held, the map box goes.
    protect->click();
    // The map must be gone as soon as the switch is clicked, while the files are still to be
    // rendered. It is checked again after processing and after the copy, as either step could
    // register a new one.
    QVERIFY(!window->session().map());
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QVERIFY(!protect->isChecked());
    QVERIFY(!window->session().map());
    auto* copyAll = child<QPushButton>(*window, QStringLiteral("batchCopyAll"));
    QCOMPARE(copyAll->text(), QStringLiteral("Copy all — UNPROTECTED"));
    QVERIFY(!child<MapBox>(*window, QStringLiteral("batchMapBox"))->isVisible());
    copyAll->click();
    // With protection off the address itself reaches the clipboard, which is why the button's text
    // carries the warning.
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("mario.rossi@esempio.it")));
    QVERIFY(!window->session().map());
  }

  void aClickInAFilesPanelProtectsOrFreesTheValueThere() {
    auto window = makeWindow(Language::en);
    BatchScreen* batch = processTwoLetters(*window);
    // A timeout in the helper gives null, and the && keeps that from being dereferenced.
    QVERIFY(batch && batch->controller().outputsEnabled());
    ReviewPanel* first = batch->reviewList().panel(0);
    // The panel's signal is emitted directly, with the value and the text the panel shows at that
    // moment, as a click on the value would report them.
    emit first->toggleRequested(QStringLiteral("mario.rossi@esempio.it"), first->text());
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    // The value is freed in the first file alone. The second keeps [EMAIL_1] for the same address,
    // so the choice belongs to a file and not to the value across the batch.
    QCOMPARE(batch->reviewList().panel(0)->text(),
             QStringLiteral("— Document 1 —\nScrivere a mario.rossi@esempio.it entro lunedì."));
    QCOMPARE(batch->reviewList().panel(1)->text(), QStringLiteral("— Document 2 —\nCopia a [EMAIL_1] per conoscenza."));

    // While the user types, nothing leaves before the edit settles.
    ReviewPanel* second = batch->reviewList().panel(1);
    auto* copyAll = child<QPushButton>(*window, QStringLiteral("batchCopyAll"));
    emit second->editing();
    // The copy is blocked by the editing signal alone, before any new text has arrived. Otherwise
    // a click in that gap would copy the text from before the edit.
    QVERIFY(!copyAll->isEnabled());
    emit second->edited(QStringLiteral("— Document 2 —\nCopia a [EMAIL_1] per conoscenza, grazie."));
    // This edit adds a word and keeps [EMAIL_1], so the actions come back once it has been taken
    // in.
    QTRY_VERIFY_WITH_TIMEOUT(copyAll->isEnabled(), kBatchTimeoutMs);

    // An edit that drops a Placeholder blocks the actions with the message.
    emit second->edited(QStringLiteral("— Document 2 —\nCopia per conoscenza."));
    // Removing the Placeholder is reported without a wait, and both ways out, copy and download,
    // stay blocked below.
    QCOMPARE(text(*window, QStringLiteral("batchAlert")),
             QStringLiteral("Changed placeholders: restore the original labels to continue. Numbers, order and identities "
                            "cannot change. Return to review to add or remove protection."));
    QVERIFY(!child<QPushButton>(*window, QStringLiteral("batchCopyAll"))->isEnabled());
    QVERIFY(!child<QPushButton>(*window, QStringLiteral("batchDownload"))->isEnabled());
  }

  // A full round trip: the joined text is kept, the map is saved, read back from disk and
  // decrypted, and the original address must return from those two alone.
  void theEncryptedMapIsSavedThroughTheMapBox() {
    auto window = makeWindow(Language::it);
    BatchScreen* batch = processTwoLetters(*window);
    QVERIFY(batch && batch->controller().outputsEnabled());
    const QString joined = batch->controller().joinedText();
    child<QPushButton>(*window, QStringLiteral("batch-mapOpen"))->click();
    child<QLineEdit>(*window, QStringLiteral("batch-passphrase"))->setText(QStringLiteral("frase segreta lunga"));
    const QString path = folder_.filePath(QStringLiteral("Tarvela.tarvela-mappa.json"));
    dialogs::setNextSaveFile(path);
    child<QPushButton>(*window, QStringLiteral("batch-mapSave"))->click();
    // The message marks the end of the save, so the file is complete when it is opened below.
    QTRY_COMPARE(text(*window, QStringLiteral("batchStatus")),
                 QStringLiteral("Mappa cifrata salvata. Senza la frase segreta non si apre: conservala."));
    // Once the map is on disk there is nothing left to lose, so leaving needs no question.
    QVERIFY(!window->session().needsLeaveConfirmation());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Decryption uses the very passphrase typed in the box above. The map comes from the file and
    // not from the session, which would hide a faulty save.
    const mask::SessionMap map = mask::decryptMap(file.readAll().toStdString(), u"frase segreta lunga");
    const mask::RestoreResult restored = mask::restore(joined.toStdU16String(), map);
    QVERIFY(restored.exact());
    QVERIFY(QString::fromStdU16String(restored.text).contains(QStringLiteral("Copia a mario.rossi@esempio.it")));
  }

  void oneReadyFileIsSavedWithItsReceipt() {
    auto window = makeWindow(Language::en);
    window->prepareScreen()->openPaths({write(QStringLiteral("vuoto.txt"), " \n "),
                                        write(QStringLiteral("nota.txt"), "Nota per mario.rossi@esempio.it.")});
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    auto* save = child<QPushButton>(*window, QStringLiteral("batchDownload"));
    QCOMPARE(save->text(), QStringLiteral("Save"));
    // A folder of its own, so that the receipts found at the end can only come from this save.
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("Document 2.md"));
    // The dialog is asked for one path. The two receipts are then written next to it under the
    // same stem, "Document 2".
    dialogs::setNextSaveFile(path);
    save->click();
    QTRY_COMPARE(text(*window, QStringLiteral("batchStatus")), QStringLiteral("Check the destination before sharing."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The empty first file still takes number 1, so the one ready file is "Document 2". Its
    // address is the first one found in the batch and so becomes [EMAIL_1].
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("— Document 2 —\nNota per [EMAIL_1]."));
    QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("Document 2.receipt.md"))));
    QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("Document 2.receipt.json"))));
  }

  void theLanguageChangesInPlaceWithTheBatchKept() {
    auto window = makeWindow(Language::en);
    // One file that succeeds and one that fails put both kinds of row on the screen before the
    // language changes.
    window->prepareScreen()->openPaths({write(QStringLiteral("lettera.txt"), "Scrivere a mario.rossi@esempio.it."),
                                        write(QStringLiteral("vuoto.txt"), " \n ")});
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    // The copy leaves a message in the status line, so the change of language has an outcome of an
    // earlier action to translate too.
    child<QPushButton>(*window, QStringLiteral("batchCopyAll"))->click();
    const QString panelText = batch->reviewList().panel(0)->text();

    // The language is set on the batch screen itself, not through the window, so the checks below
    // are limited to this screen's texts.
    batch->setLanguage(Language::it);
    QCOMPARE(text(*window, QStringLiteral("batchHeading")), QStringLiteral("Riduci e proteggi i tuoi file per l'AI"));
    QCOMPARE(text(*window, QStringLiteral("batchFileName-0")), QStringLiteral("lettera.txt"));
    QVERIFY(text(*window, QStringLiteral("batchFileState-0")).endsWith(QStringLiteral(" · pronto")));
    QCOMPARE(text(*window, QStringLiteral("batchFileState-1")), QStringLiteral("pagine — · da riprovare"));
    QCOMPARE(text(*window, QStringLiteral("batchFileReason-1")), QStringLiteral("Nel file non c'è testo da leggere."));
    QCOMPARE(child<QPushButton>(*window, QStringLiteral("batchRetry-1"))->text(), QStringLiteral("Riprova"));
    QCOMPARE(child<QPushButton>(*window, QStringLiteral("batchRemove-1"))->accessibleName(), QStringLiteral("Togli vuoto.txt"));
    QCOMPARE(child<QPushButton>(*window, QStringLiteral("batchCopyAll"))->text(), QStringLiteral("Copia tutto"));
    QCOMPARE(child<QPushButton>(*window, QStringLiteral("batchDownload"))->text(), QStringLiteral("Salva"));
    QCOMPARE(child<QCheckBox>(*window, QStringLiteral("batchProtectSwitch"))->text(), QStringLiteral("Proteggi"));
    QCOMPARE(child<QRadioButton>(*window, QStringLiteral("batchFormat-txt"))->text(), QStringLiteral("Testo"));
    QCOMPARE(text(*window, QStringLiteral("batchReviewNotice")),
             QStringLiteral("Controlla le parti evidenziate (nomi, indirizzi, date e altri dati) prima di incollare. "
                            "Il riconoscimento aiuta, non garantisce."));
    QCOMPARE(text(*window, QStringLiteral("batchStatus")),
             QStringLiteral("Testo copiato. Verifica la destinazione prima di condividere."));
    // The result is the user's text and not part of the interface: even its heading "— Document 1
    // —" stays as it was produced.
    QCOMPARE(batch->reviewList().panel(0)->text(), panelText);
    QVERIFY(batch->controller().outputsEnabled());
  }

  void oneFileDroppedOnTheBatchGoesBackToTheSingleDocumentScreen() {
    auto window = makeWindow(Language::en);
    window->prepareScreen()->openPaths({write(QStringLiteral("a.txt"), "Alfa."), write(QStringLiteral("b.txt"), "Beta.")});
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QVERIFY(batch->isVisible());
    // The drop comes right after the batch was opened, with no wait for its files, so it also
    // covers leaving a batch at work.
    drop(window->findChild<DropZone*>(QStringLiteral("batchDropZone")), {write(QStringLiteral("c.txt"), "Gamma.")});
    QVERIFY(!batch->isVisible());
    // Checked with no turn of the event loop in between: leaving the batch must end its work at
    // once, not let it run on behind the other screen.
    QVERIFY(!batch->controller().working());
    QCOMPARE(window->prepareScreen()->controller().file().fileName, QStringLiteral("c.txt"));
  }
};

// Supplies main() with a QApplication, then runs the private slots as tests. The .moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(BatchScreenTest)
#include "batch_screen_test.moc"
