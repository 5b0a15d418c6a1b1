#include "app/desktop/save_files.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

namespace tarvela::desktop {

bool saveFiles(const std::vector<FileToSave>& files) {
  std::vector<std::unique_ptr<QSaveFile>> pending;
  for (const FileToSave& file : files) {
    auto out = std::make_unique<QSaveFile>(file.path);
    const auto size = static_cast<qint64>(file.bytes.size());
    if (!out->open(QIODevice::WriteOnly) || out->write(file.bytes.data(), size) != size) {
      for (auto& written : pending) written->cancelWriting();
      out->cancelWriting();
      return false;  // the temporary files go with their QSaveFile
    }
    pending.push_back(std::move(out));
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    if (!pending[i]->commit()) {
      // Moving into place failed (rare: the folder changed meanwhile): the
      // files of this set already moved are taken back.
      for (size_t j = 0; j < i; ++j) QFile::remove(files[j].path);
      for (size_t j = i + 1; j < pending.size(); ++j) pending[j]->cancelWriting();
      return false;
    }
  }
  return true;
}

}  // namespace tarvela::desktop
