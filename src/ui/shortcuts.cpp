/*
 * Each shortcut is a QShortcut owned by the window, whose action runs when the keys are pressed in
 * that window. Opening files first switches section; the other actions pass through a guard that
 * ignores the press outside the Reduce section or when there is no prepare screen.
 */
#include "ui/shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <functional>

#include "ui/main_window.h"
#include "ui/prepare_screen.h"

namespace tarvela::ui {

namespace {

// Compared with currentSection() and passed to showSection(), so it must equal the section's key.
const QString kReduce = QStringLiteral("riduci");

void addShortcut(MainWindow& window, const QKeySequence& keys, const char* name, std::function<void()> action) {
  auto* shortcut = new QShortcut(keys, &window);
  shortcut->setObjectName(QLatin1String(name));
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

}  // namespace

void installShortcuts(MainWindow& window) {
  MainWindow* w = &window;
  // The prepare screen is looked up on each press: "Clear everything" builds a new one.
  const auto inReduce = [w](void (PrepareScreen::*action)()) {
    // Capturing the raw window pointer is enough: the shortcut is the window's child and is
    // destroyed with it.
    return [w, action] {
      if (w->currentSection() == kReduce && w->prepareScreen()) (w->prepareScreen()->*action)();
    };
  };
  addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_O), "shortcutOpen", [w] {
    w->showSection(kReduce);
    if (w->prepareScreen()) w->prepareScreen()->chooseFiles();
  });
  addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_S), "shortcutSave", inReduce(&PrepareScreen::saveResult));
  addShortcut(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), "shortcutCopy",
              inReduce(&PrepareScreen::copyResult));
  addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_V), "shortcutPaste", inReduce(&PrepareScreen::pasteClipboard));
}

}  // namespace tarvela::ui
