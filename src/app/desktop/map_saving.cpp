/*
 * Encrypts a map and hands the bytes to saveFiles, turning exceptions from either into a Failed
 * result with its message.
 */
#include "app/desktop/map_saving.h"

#include "app/desktop/save_files.h"
#include "app/error_message.h"
#include "core/crypto.h"
#include "mask/map_file.h"

namespace tarvela::desktop {

MapSaveResult saveEncryptedMap(const mask::SessionMap& map, std::u16string& passphrase, const QString& path,
                               Language language) {
  // Wiping in a destructor covers each way out, and the reference means the caller's own string is
  // cleared.
  struct Wipe {
    std::u16string& secret;
    ~Wipe() { wipe(secret); }
  } wipePassphrase{passphrase};
  MapSaveResult result;
  try {
    if (!saveFiles({{path, mask::encryptMap(map, passphrase)}})) result.outcome = MapSave::WriteFailed;
  } catch (const std::exception& failure) {
    result.outcome = MapSave::Failed;
    result.failureText = QString::fromStdString(errorMessage(failure, language));
  }
  return result;
}

}  // namespace tarvela::desktop
