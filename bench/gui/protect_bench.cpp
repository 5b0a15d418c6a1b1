// Protect on a 500-page document, measured on the offscreen platform with
// the program's own pipeline:
//   - a toggle (clicking a chip) and "Protect this": the time until the new
//     result is on screen, and the longest stall of the GUI event loop
//     meanwhile;
//   - drawing the marks of the result (about 10,000 chips): the time the GUI
//     thread spends drawing them, and the time from the new text to the
//     marks on screen;
//   - typing in the result: the GUI thread's time per keystroke.
// Usage: protect_bench [articles]   (default 10,000: about 1.45 M characters
// and 10,000 chips)
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/desktop/preferences_store.h"
#include "core/memory_policy.h"
#include "ui/main_window.h"
#include "ui/prepare_screen.h"
#include "ui/review_marks.h"
#include "ui/review_panel.h"

using tarvela::desktop::DocumentController;
using tarvela::ui::Mark;
using tarvela::ui::ReviewPanel;

namespace {

// Records the longest gap between two runs of the GUI event loop.
class StallProbe : public QObject {
 public:
  StallProbe() {
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (last_ >= 0) longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void start() {
    longest_ = 0;
    last_ = -1;
    clock_.start();
    timer_.start();
  }
  double stop() {
    timer_.stop();
    return longest_ / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  qint64 longest_ = 0;
};

// A lease contract of `paragraphs` short articles, each naming one of
// 2,500 e-mail addresses (four mentions each at 10,000), with a clause of
// plain text after every second one: 10,000 articles make about 1.45 M
// characters, just under the 500-page limit.
QString makeDocument(int paragraphs) {
  static const char* names[] = {"mario.rossi", "anna.verdi", "luca.bianchi", "giulia.neri", "paolo.gallo"};
  QString text;
  text.reserve(paragraphs * 150);
  for (int i = 0; i < paragraphs; ++i) {
    text += QStringLiteral("Art. %1 - Il conduttore comunica i recapiti a ").arg(i + 1);
    text += QString::fromLatin1(names[i % 5]) + QString::number((i / 5) % 500) + QStringLiteral("@studio-esempio.it");
    text += QStringLiteral(" entro trenta giorni.\n\n");
    if (i % 2 == 1) {
      text += QStringLiteral("Le parti convengono che la comunicazione n. %1 valga dal giorno della ricezione.\n\n")
                  .arg(i);
    }
  }
  return text;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tarvela::keepFreedMemoryForReuse();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const int paragraphs = argc > 1 ? std::atoi(argv[1]) : 10000;
  QTemporaryDir folder;
  QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  tarvela::desktop::PreferencesStore preferences(settings);
  tarvela::ui::FrameOptions options;
  options.engine = tarvela::desktop::pipelineEngine;
  tarvela::ui::MainWindow window(std::move(options), preferences);
  window.show();
  DocumentController& controller = window.prepareScreen()->controller();
  auto* panel = window.findChild<ReviewPanel*>(QStringLiteral("reviewPanel"));

  const QString document = makeDocument(paragraphs);
  QElapsedTimer clock;
  clock.start();
  controller.loadText(document);
  auto ready = [&] { return controller.outputsEnabled() && !controller.busy() && panel->marksCurrent(); };
  if (!waitFor([&] { return ready() || (!controller.busy() && controller.notice() != tarvela::desktop::Notice::None); },
               600000) ||
      !ready()) {
    std::printf("the document did not finish loading (notice %d, %d pages)\n", static_cast<int>(controller.notice()),
                controller.noticePages());
    return 1;
  }
  size_t chips = 0;
  for (const Mark& mark : panel->marks()) chips += mark.kind == Mark::Kind::Chip;
  std::printf("document: %lld characters, %zu chips, %zu marks; loaded in %.1f s\n",
              static_cast<long long>(document.size()), chips, panel->marks().size(), clock.elapsed() / 1e3);

  // Computing the marks (off the GUI thread in the program).
  {
    const std::u16string text = panel->text().toStdU16String();
    std::vector<std::u16string> values;
    for (const auto& span : controller.review().activeSpans()) values.push_back(span.value);
    QElapsedTimer compute;
    compute.start();
    const auto marks = tarvela::ui::computeMarks(text, &controller.result().map, values);
    std::printf("computing %zu marks (worker thread): %.1f ms\n", marks.size(), compute.nsecsElapsed() / 1e6);
  }

  // Drawing the marks of the current text (GUI thread only).
  QElapsedTimer paint;
  paint.start();
  panel->themeChanged();
  QCoreApplication::processEvents();
  std::printf("drawing %zu marks on the GUI thread: %.1f ms\n", panel->marks().size(), paint.nsecsElapsed() / 1e6);

  QElapsedTimer show;
  show.start();
  panel->showText(panel->text(), true);
  std::printf("handing a new result text to the editor (GUI thread): %.1f ms\n", show.nsecsElapsed() / 1e6);
  waitFor(ready, 60000);

  StallProbe probe;
  int texts = 0;
  int drawn = 0;
  QObject::connect(panel, &ReviewPanel::textShown, [&] { ++texts; });
  QObject::connect(panel, &ReviewPanel::marksDrawn, [&] { ++drawn; });
  auto measure = [&](const char* what, const std::function<void()>& action) {
    const int before = texts;
    int drawnBefore = 0;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    action();
    const bool shown = waitFor([&] { return texts > before; }, 60000);
    const double toResult = timer.nsecsElapsed() / 1e6;
    drawnBefore = drawn;
    waitFor([&] { return drawn > drawnBefore && panel->marksCurrent(); }, 60000);
    const double toMarks = timer.nsecsElapsed() / 1e6;
    waitFor(ready, 60000);
    const double toOutputs = timer.nsecsElapsed() / 1e6;
    const double stall = probe.stop();
    std::printf("%s: new result shown after %.0f ms%s, its marks %.0f ms later, outputs ready after %.0f ms; longest "
                "GUI stall %.1f ms\n",
                what, toResult, shown ? "" : " (TIMED OUT)", toMarks - toResult, toOutputs, stall);
  };

  auto firstChip = [&]() -> const Mark* {
    for (const Mark& mark : panel->marks()) {
      if (mark.kind == Mark::Kind::Chip) return &mark;
    }
    return nullptr;
  };
  measure("toggle (chip to clear)", [&] { panel->activateMark(*firstChip()); });
  measure("toggle (clear to chip)", [&] {
    for (const Mark& mark : panel->marks()) {
      if (mark.kind == Mark::Kind::Uncovered && mark.reviewValue) {
        panel->activateMark(mark);
        return;
      }
    }
  });
  measure("Protect this (\"trenta giorni\", 10,000 occurrences)", [&] {
    controller.addValue(QStringLiteral("trenta giorni"), QStringLiteral("RISERVATO"), panel->text());
  });

  // A toggle on an edited result: the edit is restored to clear text and
  // every value searched again before the rebuild.
  {
    QPlainTextEdit* editor = panel->editor();
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    editor->insertPlainText(QStringLiteral("\nNota finale."));
    waitFor([&] { return controller.outputsEnabled() && panel->marksCurrent(); }, 60000);
    measure("toggle on an edited result", [&] { panel->activateMark(*firstChip()); });
  }

  // The commit before copying (GUI thread: it runs in the click handler).
  {
    QElapsedTimer commit;
    commit.start();
    const auto outcome = controller.commitWhole();
    std::printf("commit of the whole map before copying (GUI thread): %.1f ms (%s)\n", commit.nsecsElapsed() / 1e6,
                outcome == tarvela::desktop::Commit::Done ? "done" : "refused");
  }

  // Typing in the middle of the result.
  QPlainTextEdit* editor = panel->editor();
  editor->setFocus();
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(static_cast<int>(panel->text().size() / 2));
  editor->setTextCursor(cursor);
  std::vector<double> keystrokes;
  for (int i = 0; i < 200; ++i) {
    QElapsedTimer key;
    key.start();
    QTest::keyClick(editor, Qt::Key_A);
    QCoreApplication::processEvents();
    keystrokes.push_back(key.nsecsElapsed() / 1e6);
  }
  std::sort(keystrokes.begin(), keystrokes.end());
  std::printf("keystroke in the result: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n",
              keystrokes[keystrokes.size() / 2], keystrokes[keystrokes.size() * 95 / 100], keystrokes.back());
  return 0;
}
