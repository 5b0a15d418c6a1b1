// The session state the frame holds for the whole window: the Session map of
// the current document (the only place where the real values behind the
// Placeholders exist), the name and Placeholder count the Restore screen
// lists it with, and whether the map has been written to a Map file.
//
// The prepare screen's controller reports each protected result, each map
// that replaces it (commits, ready output sets) and each saved map; the frame
// asks whether leaving the window would lose an unsaved map (the leaving
// guard) and the Restore screen reads the map. Nothing of it is ever stored
// persistently.
//
// Thread-safety: GUI thread only. Never throws. Maps are shared immutable
// snapshots, so a worker may keep one it was handed.
#pragma once

#include <QString>
#include <memory>

#include "mask/session_map.h"

namespace tarvela::desktop {

using SessionMapPtr = std::shared_ptr<const mask::SessionMap>;

class SessionState {
 public:
  // A protected result became the Session map.
  void registerProtectedOutput(SessionMapPtr map, const QString& documentName, int placeholders) {
    map_ = std::move(map);
    documentName_ = documentName;
    placeholders_ = placeholders;
  }
  // The Session map was replaced by a newer one of the same document.
  void replaceMap(SessionMapPtr map) { map_ = std::move(map); }
  // The current map has been written to a Map file.
  void mapSaved() { savedEntries_ = map_ ? std::make_shared<const mask::MapEntries>(map_->entries) : nullptr; }
  // Discards the map, the session files and the saved map.
  void clear() { *this = SessionState(); }

  const SessionMapPtr& map() const { return map_; }
  int entries() const { return map_ ? static_cast<int>(map_->entries.size()) : 0; }
  const QString& documentName() const { return documentName_; }
  int placeholders() const { return placeholders_; }

  // True while leaving would lose a map that holds entries not written to a
  // Map file (a saved file restores every value whose entry it holds).
  bool needsLeaveConfirmation() const {
    if (entries() == 0) return false;
    return !savedEntries_ || !(*savedEntries_ == map_->entries);
  }

 private:
  SessionMapPtr map_;
  QString documentName_;
  int placeholders_ = 0;
  std::shared_ptr<const mask::MapEntries> savedEntries_;
};

}  // namespace tarvela::desktop
