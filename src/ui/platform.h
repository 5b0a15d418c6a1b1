// The few things the program asks of the operating system, behind small
// functions so that each platform needs changes here only: opening a web
// address in the user's browser, the clipboard, the private folder of
// dragged-out files, writing bytes to a file.
//
// Tests replace the browser with a recorder (setUrlOpener) so that no page
// is opened while they run.
//
// Thread-safety: GUI thread only. Never throws.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace tarvela::ui::platform {

// Opens a web address in the user's browser; false when nothing opened it.
bool openUrl(const QUrl& url);
// Replaces the browser (tests); an empty function restores it.
void setUrlOpener(std::function<bool(const QUrl&)> opener);

// Puts plain text on the clipboard; false when the clipboard is unavailable.
bool copyText(const QString& text);

// A private folder for files dragged out of the window, created on first
// use and removed with everything in it when the program exits. Empty when
// it cannot be created.
QString dragFolder();

// Writes bytes to a file atomically (a failed write leaves any existing
// file untouched); false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace tarvela::ui::platform
