/*
 * Wraps Qt's desktop services, clipboard and file classes, reporting failure through return
 * values. The URL opener and the drag folder are static state shared by all callers.
 */
#include "ui/platform.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

namespace tarvela::ui::platform {

namespace {

std::function<bool(const QUrl&)>& urlOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

}  // namespace

bool openUrl(const QUrl& url) {
  // An empty function tests false, so the desktop's own handler is used.
  if (urlOpener()) return urlOpener()(url);
  return QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener() = std::move(opener); }

bool copyText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(text);
  return true;
}

QString dragFolder() {
  // Destroyed at exit, which removes the folder and its files.
  static std::unique_ptr<QTemporaryDir> folder;
  // Tried once per run: after a failed creation, later calls return an empty string too.
  if (!folder) folder = std::make_unique<QTemporaryDir>();
  return folder->isValid() ? folder->path() : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  // QSaveFile writes to a temporary file; only commit() replaces the target.
  return file.commit();
}

}  // namespace tarvela::ui::platform
