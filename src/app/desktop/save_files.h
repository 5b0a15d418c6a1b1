// Writing produced files to disk all or nothing.
//
// Each file is written beside its final name and moved into place only when
// every file of the set was written completely (QSaveFile), so a full disk or
// a folder that cannot be written never leaves a truncated file, or one file
// of a set without the others.
//
// Thread-safety: may run on any thread; callers run it off the GUI thread.
#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace tarvela::desktop {

struct FileToSave {
  QString path;
  std::string bytes;
};

// True when every file was written; false when none was (files that were
// already in place before the call are then left as they were, except a
// file the failing set had already replaced).
bool saveFiles(const std::vector<FileToSave>& files);

}  // namespace tarvela::desktop
