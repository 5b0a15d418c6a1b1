// The desktop program: one window, in English at start; the window changes
// its language in place when the user switches it.
#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <cstdio>

#include "app/desktop/document_engine.h"
#include "app/desktop/preferences_store.h"
#include "core/memory_policy.h"
#include "host/quit_on_signal.h"
#include "host/window_config.h"
#include "ingest/ocr/single_threaded_ocr.h"
#include "ui/prepare_screen.h"
#include "ui/main_window.h"

namespace {

// Shows (and prints) the start-up failure; the program then stops.
int startupFailure(const char* detail) {
  const QString message = QStringLiteral("errore all'avvio di Tarvela: ") + QString::fromUtf8(detail);
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (QApplication::instance()) QMessageBox::critical(nullptr, QStringLiteral("Tarvela"), message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  tarvela::keepFreedMemoryForReuse();
  tarvela::ensureSingleThreadedOcr(argc, argv);
  QApplication app(argc, argv);
  tarvela::host::configureApplication(app);
  tarvela::host::quitOnTerminationSignals();
  try {
    tarvela::desktop::PreferencesStore preferences;
    tarvela::ui::FrameOptions options = tarvela::host::frameOptions(tarvela::Language::en);
    options.engine = tarvela::desktop::pipelineEngine;
    tarvela::ui::MainWindow window(std::move(options), preferences);
    window.show();
    // Files given on the command line ("Open with", a drop on the program's
    // icon) are opened as if chosen: several start the batch view.
    QStringList files = app.arguments();
    files.removeFirst();
    if (!files.isEmpty()) window.prepareScreen()->openPaths(files);
    return app.exec();
  } catch (const std::exception& failure) {
    return startupFailure(failure.what());
  }
}
