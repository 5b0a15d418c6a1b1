// Two hundred documents in a row through one desktop controller with the
// program's own pipeline (reading, reduction, detection, protection, output
// files) keep memory flat: the peak after document 200 stays within 10 % of
// the peak after document 20. Each document is a different letter, so no
// cache holds the answer.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/document_controller.h"
#include "app/desktop/document_engine.h"
#include "core/memory_policy.h"

using namespace tarvela;
using namespace tarvela::desktop;

namespace {

// The process's peak resident memory in KiB (VmHWM), or -1.
long peakKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

QByteArray letter(int n) {
  const QByteArray k = QByteArray::number(n);
  QByteArray text = "Spettabile Alfa Beta S.r.l., P.IVA 01234567897,\n\n";
  for (int paragraph = 0; paragraph < 40; ++paragraph) {
    const QByteArray p = QByteArray::number(paragraph);
    text += "il sig. Mario Rossi" + k + ", nato a Roma il 12/03/1980, residente in Via Garibaldi " + p +
            ", tel. 06 555" + k + p + ", e-mail mario" + k + "." + p + "@example.it, chiede il rimborso n. " + k + p +
            " sul conto IT60 X054 2811 1010 0000 0123 456.\n\n";
  }
  return text;
}

}  // namespace

class MemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void twoHundredDocumentsKeepMemoryFlat() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizers keep freed memory on purpose");
#endif
    keepFreedMemoryForReuse();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DocumentController controller(pipelineEngine(), Language::it);
    long after20 = 0;
    for (int n = 1; n <= 200; ++n) {
      const QString path = folder.filePath(QStringLiteral("lettera-%1.txt").arg(n));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(letter(n));
      file.close();
      controller.loadFile(path);
      QTRY_VERIFY_WITH_TIMEOUT(controller.outputsEnabled() && !controller.busy(), 30000);
      QVERIFY(controller.joinedText().contains(QStringLiteral("[PERSONA_1]")));
      QFile::remove(path);
      if (n == 20) after20 = peakKib();
    }
    const long after200 = peakKib();
    qInfo("peak memory after 20 documents %ld KiB, after 200 %ld KiB", after20, after200);
    QVERIFY(after20 > 0);
    QVERIFY2(after200 <= after20 + after20 / 10, "memory grew by more than 10 % over 180 documents");
  }
};

QTEST_GUILESS_MAIN(MemoryTest)
#include "memory_test.moc"
