/*
 * Loads a whole file into memory, refusing it by size before allocating the buffer; the page limit
 * is a separate check for when a page count is known.
 */
#include "app/desktop/input_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/failure.h"
#include "ingest/input_limits.h"

namespace tarvela::desktop {

std::string readInputFile(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Failure::fileNotFound(name);
  const qint64 size = file.size();
  if (static_cast<size_t>(size) > limits::kMaxInputBytes) throw Failure::inputTooLarge("bytes");
  std::string bytes(static_cast<size_t>(size), '\0');
  qint64 done = 0;
  while (done < size) {
    const qint64 got = file.read(bytes.data() + done, size - done);
    // Zero counts as failure too: a file that shrank after size() was taken would otherwise keep
    // this loop running forever.
    if (got <= 0) throw Failure::fileNotFound(name);
    done += got;
  }
  return bytes;
}

void checkPageLimit(int pages) {
  if (pages > limits::kMaxDocumentPages) throw Failure::tooManyPages(pages);
}

}  // namespace tarvela::desktop
