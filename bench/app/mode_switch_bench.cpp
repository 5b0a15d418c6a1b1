// A settings change on a scanned document: the desktop controller with the
// program's pipeline loads a scanned PDF (OCR of every page), then switches
// the reduction mode, Reduce, the question and Protect. Each figure is the
// time from the change to its new result; the file is read and recognised
// only at the first load, so every change should take well under a second.
//
// Usage: mode_switch_bench FILE.pdf   (mode_switch.sh makes a 50-page one)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "app/desktop/document_controller.h"
#include "app/desktop/document_engine.h"
#include "core/memory_policy.h"
#include "ingest/ocr/single_threaded_ocr.h"

using tarvela::desktop::DocumentController;

namespace {

// Applies `change` and returns the seconds until its result is ready.
double timeTo(DocumentController& controller, const std::function<void()>& change) {
  QElapsedTimer clock;
  clock.start();
  change();
  while (controller.busy() || controller.converting() || !controller.outputsEnabled()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    if (controller.notice() != tarvela::desktop::Notice::None && !controller.busy()) break;
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  tarvela::keepFreedMemoryForReuse();
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mode_switch_bench FILE.pdf\n");
    return 2;
  }
  DocumentController controller(tarvela::desktop::pipelineEngine(), tarvela::Language::it);
  const QString path = QString::fromLocal8Bit(argv[1]);
  std::printf("first load (reading and OCR): %.2f s\n", timeTo(controller, [&] { controller.loadFile(path); }));
  if (!controller.outputsEnabled()) {
    std::fprintf(stderr, "the document gave no result\n");
    return 1;
  }
  std::printf("mode Lean -> Faithful:  %.3f s\n", timeTo(controller, [&] { controller.setMode("fedele"); }));
  std::printf("mode Faithful -> Lean:  %.3f s\n", timeTo(controller, [&] { controller.setMode("snella"); }));
  std::printf("Reduce off:             %.3f s\n", timeTo(controller, [&] { controller.setReduce(false); }));
  std::printf("Reduce on:              %.3f s\n", timeTo(controller, [&] { controller.setReduce(true); }));
  std::printf("a question:             %.3f s\n", timeTo(controller, [&] {
                controller.setQuestion("Qual è il canone?");
                controller.setMode("domanda");
              }));
  std::printf("Protect off:            %.3f s\n", timeTo(controller, [&] { controller.setProtect(false); }));
  return 0;
}
