// The batch view in the real window on the offscreen platform: several
// dropped files open it, each file shows its state and failure, "Copy all"
// copies the joined text, the download is one archive of every output and
// Receipt, the batch's map reaches the Restore section, and "New file" leads
// back to the single-document screen. Files are read by the program's own
// pipeline.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "../app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "ingest/docx/docx_package.h"
#include "support/temporary_files.h"
#include "ui/batch_screen.h"
#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/main_window.h"
#include "ui/prepare_screen.h"

using namespace tarvela;
using namespace tarvela::ui;

namespace {

// Detection loads its word lists on first use: allow for it.
constexpr int kBatchTimeoutMs = 60000;

// A drop of files on a drop zone, as the zone reports it.
void drop(DropZone* zone, const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  emit zone->filesDropped(urls);
}

}  // namespace

class BatchScreenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<desktop::PreferencesStore> preferences_;

  std::unique_ptr<MainWindow> makeWindow(Language language) {
    FrameOptions options;
    options.language = language;
    auto state = std::make_shared<desktop::testing::FakeEngineState>();
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    auto window = std::make_unique<MainWindow>(std::move(options), *preferences_);
    window->show();
    return window;
  }

  QString write(const QString& name, const QByteArray& bytes) {
    return tarvela::test_support::writeFile(folder_, name, bytes);
  }

  static QString text(const MainWindow& window, const QString& objectName) {
    auto* label = window.findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(objectName);
  }

 private slots:
  void init() {
    QFile::remove(folder_.filePath(QStringLiteral("settings.ini")));
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
  }

  void droppedFilesAreProcessedCopiedAndDownloadedTogether() {
    auto window = makeWindow(Language::en);
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QVERIFY(batch && !batch->isVisible());
    const QStringList files{write(QStringLiteral("lettera.txt"), "Scrivere a mario.rossi@esempio.it entro lunedì."),
                            write(QStringLiteral("vuoto.txt"), " \n "),
                            write(QStringLiteral("copia.txt"), "Copia a mario.rossi@esempio.it per conoscenza.")};
    drop(window->findChild<DropZone*>(QStringLiteral("dropZone")), files);
    QVERIFY(batch->isVisible());
    QVERIFY(!window->prepareScreen()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QCOMPARE(text(*window, QStringLiteral("batchFileName-1")), QStringLiteral("vuoto.txt"));
    QVERIFY(text(*window, QStringLiteral("batchFileState-0")).endsWith(QStringLiteral(" · ready")));
    QCOMPARE(text(*window, QStringLiteral("batchFileState-1")), QStringLiteral("pages — · retry needed"));
    QCOMPARE(text(*window, QStringLiteral("batchFileReason-1")), QStringLiteral("There is no readable text in the file."));
    QVERIFY(window->findChild<QPushButton*>(QStringLiteral("batchRetry-1"))->isVisible());
    QVERIFY(text(*window, QStringLiteral("batchFileState-2")).endsWith(QStringLiteral(" · ready")));
    QVERIFY(window->session().map());
    QCOMPARE(window->session().documentName(), QStringLiteral("Tarvela"));

    window->findChild<QPushButton*>(QStringLiteral("batchCopyAll"))->click();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("— Document 1 —\n")));
    QVERIFY(copied.contains(QStringLiteral("\n\n— Document 3 —\n")));
    QCOMPARE(copied.count(QStringLiteral("[EMAIL_1]")), 2);
    QVERIFY(!copied.contains(QStringLiteral("mario.rossi")));
    QCOMPARE(text(*window, QStringLiteral("batchStatus")),
             QStringLiteral("Text copied. Check the destination before sharing."));

    auto* download = window->findChild<QPushButton*>(QStringLiteral("batchDownload"));
    QCOMPARE(download->text(), QStringLiteral("Download ZIP"));
    const QString archive = folder_.filePath(QStringLiteral("Tarvela.zip"));
    dialogs::setNextSaveFile(archive);
    download->click();
    QTRY_COMPARE(text(*window, QStringLiteral("batchStatus")), QStringLiteral("Check the destination before sharing."));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    const docx::DocxPackage zip(bytes);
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
    for (int i = 1; i <= 21; ++i) files << write(QStringLiteral("f%1.txt").arg(i), QByteArray("Testo numero ") + QByteArray::number(i));
    window->prepareScreen()->openPaths(files);
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QCOMPARE(text(*window, QStringLiteral("batchFileState-20")), QStringLiteral("pagine — · oltre i 20 file del lotto"));
    QCOMPARE(text(*window, QStringLiteral("batchLimitAlert")),
             QStringLiteral("Massimo 20 file per lotto. Togli i file in eccesso o caricali in un nuovo lotto."));
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("batchDownload"))->text(), QStringLiteral("Scarica ZIP"));

    // Removing the extra file processes the other twenty again, without the alert.
    window->findChild<QPushButton*>(QStringLiteral("batchRemove-20"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!batch->controller().working(), kBatchTimeoutMs);
    QCOMPARE(batch->controller().files().size(), size_t(20));
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("batchLimitAlert"))->isVisible());
  }

  void oneFileDroppedOnTheBatchGoesBackToTheSingleDocumentScreen() {
    auto window = makeWindow(Language::en);
    window->prepareScreen()->openPaths({write(QStringLiteral("a.txt"), "Alfa."), write(QStringLiteral("b.txt"), "Beta.")});
    auto* batch = window->findChild<BatchScreen*>(QStringLiteral("batchScreen"));
    QVERIFY(batch->isVisible());
    drop(window->findChild<DropZone*>(QStringLiteral("batchDropZone")), {write(QStringLiteral("c.txt"), "Gamma.")});
    QVERIFY(!batch->isVisible());
    QVERIFY(!batch->controller().working());
    QCOMPARE(window->prepareScreen()->controller().file().fileName, QStringLiteral("c.txt"));
  }
};

QTEST_MAIN(BatchScreenTest)
#include "batch_screen_test.moc"
