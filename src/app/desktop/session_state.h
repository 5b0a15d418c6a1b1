// The session state the frame holds for the whole window: whether a Session
// map with entries exists and whether it has been written to a Map file.
//
// The prepare screen reports each protected result (with the number of
// entries of its map), each map edit and each saved map; the frame asks it
// whether leaving the window would lose an unsaved map (the leaving guard).
// Nothing of it is ever stored persistently.
//
// Thread-safety: GUI thread only. Never throws.
#pragma once

#include <QString>

namespace tarvela::desktop {

class SessionState {
 public:
  // A protected output became the Session map.
  void registerProtectedOutput(int mapEntries, const QString& documentName) {
    entries_ = mapEntries;
    documentName_ = documentName;
    saved_ = false;
  }
  // The Session map changed; 0 entries empties the session files as well.
  void mapEdited(int mapEntries) {
    entries_ = mapEntries;
    saved_ = false;
    if (mapEntries == 0) documentName_.clear();
  }
  // The current map has been written to a Map file.
  void mapSaved() { saved_ = true; }
  // Discards the map, the session files and the saved map.
  void clear() { *this = SessionState(); }

  // True while leaving would lose a map that holds entries and is unsaved.
  bool needsLeaveConfirmation() const { return entries_ > 0 && !saved_; }
  const QString& documentName() const { return documentName_; }

 private:
  int entries_ = 0;
  QString documentName_;
  bool saved_ = false;
};

}  // namespace tarvela::desktop
