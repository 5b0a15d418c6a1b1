// Saving the Session map as a Map file: encrypted with the user's passphrase
// and written all or nothing, off the GUI thread.
//
// Thread-safety: a pure function plus one file write; callers run it on a worker.
#pragma once

#include <QString>
#include <string>

#include "core/language.h"
#include "mask/session_map.h"

namespace tarvela::desktop {

enum class MapSave {
  Saved,
  Failed,       // failureText holds errorMessage of the failure (passphrase, map)
  WriteFailed,  // the file could not be written there
};

struct MapSaveResult {
  MapSave outcome = MapSave::Saved;
  QString failureText;  // Failed only, in the interface language
};

// Encrypts `map` with `passphrase` and writes it to `path` (nothing is left
// there on failure). The passphrase is wiped before returning, whatever happens.
MapSaveResult saveEncryptedMap(const mask::SessionMap& map, std::u16string& passphrase, const QString& path,
                               Language language);

}  // namespace tarvela::desktop
