// Desktop program figures, measured on the offscreen platform:
//   start-up: from the start of main() (application object included) to the
//     first paint of the main window;
//   typing: the time the GUI thread spends per keystroke in the result editor
//     holding a 20,000,000-character result, and the time to show that result.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/desktop/preferences_store.h"
#include "ui/main_window.h"
#include "ui/prepare_screen.h"

namespace {

// Stops the clock at the first paint of the watched widget.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QElapsedTimer& clock) : clock_(clock) {}
  qint64 elapsed = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && elapsed < 0) elapsed = clock_.nsecsElapsed();
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer& clock_;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QTemporaryDir folder;
  QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  tarvela::desktop::PreferencesStore preferences(settings);

  tarvela::ui::FrameOptions options;
  options.engine = tarvela::desktop::pipelineEngine;
  tarvela::ui::MainWindow window(std::move(options), preferences);
  FirstPaint firstPaint(clock);
  window.installEventFilter(&firstPaint);
  window.show();
  while (firstPaint.elapsed < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  std::printf("start-up to first paint: %.1f ms\n", firstPaint.elapsed / 1e6);

  // A 20,000,000-character result: 250,000 lines of 80 characters.
  QString line = QString(QStringLiteral("Il conduttore versa il canone entro il giorno cinque di ogni mese. ")).leftJustified(79, QLatin1Char('x'));
  line += QLatin1Char('\n');
  const QString text = line.repeated(250000);
  auto* editor = window.findChild<QPlainTextEdit*>(QStringLiteral("resultEditor"));
  window.findChild<QWidget*>(QStringLiteral("resultCard"))->show();
  QElapsedTimer showClock;
  showClock.start();
  editor->setPlainText(text);
  QCoreApplication::processEvents();
  std::printf("showing a %lld-character result: %.1f ms\n", static_cast<long long>(text.size()),
              showClock.nsecsElapsed() / 1e6);

  editor->setFocus();
  editor->moveCursor(QTextCursor::Start);
  std::vector<double> keystrokes;
  for (int i = 0; i < 200; ++i) {
    QElapsedTimer key;
    key.start();
    QTest::keyClick(editor, Qt::Key_A);
    QCoreApplication::processEvents();
    keystrokes.push_back(key.nsecsElapsed() / 1e6);
  }
  std::sort(keystrokes.begin(), keystrokes.end());
  std::printf("keystroke in that result: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n",
              keystrokes[keystrokes.size() / 2], keystrokes[keystrokes.size() * 95 / 100], keystrokes.back());
  return 0;
}
