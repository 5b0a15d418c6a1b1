// The window's keyboard shortcuts for the document work: Ctrl+O opens a
// file (from any section, switching to Reduce), and in the Reduce section
// Ctrl+S saves the result, Ctrl+Shift+C copies it and Ctrl+V takes the
// clipboard's text as the document. A text field that has the focus keeps
// its own Ctrl+V (Qt gives it the key before any window shortcut).
//
// Thread-safety: GUI thread only.
#pragma once

namespace tarvela::ui {

class MainWindow;

// REQUIRES: called once, after the window has built its sections.
void installShortcuts(MainWindow& window);

}  // namespace tarvela::ui
