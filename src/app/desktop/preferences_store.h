// The program's persistent per-user store: preferences and saved dictionaries.
//
// Two keys live in a QSettings store of the current user (the registry on
// Windows, an INI file elsewhere), each holding a JSON text:
// "tarvela.preferenze" (the preferences record below) and
// "tarvela.dizionario" (the saved dictionaries, written by the dictionaries
// card). Nothing else is ever stored: no document content, file name or map.
//
// Error contract: nothing here throws. A missing key, a value that is not
// valid JSON or an unavailable store reads as the defaults; writes and
// removals report failure through their returned flag.
//
// Thread-safety: use from the GUI thread only (QSettings is reentrant, and a
// store object is not shared).
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace tarvela::desktop {

inline constexpr char kPreferencesKey[] = "tarvela.preferenze";
inline constexpr char kDictionaryKey[] = "tarvela.dizionario";

struct Preferences {
  bool dictionaryNoticeRead = false;
  bool replacementNoticeRead = false;
  bool globalCounter = false;
  bool langBarClosed = false;
  std::optional<QString> theme;  // "dark" or "light"; absent = follow the system
};

// The fields to change in an update; unset members are left as stored.
struct PreferencesUpdate {
  std::optional<bool> dictionaryNoticeRead;
  std::optional<bool> replacementNoticeRead;
  std::optional<bool> globalCounter;
  std::optional<bool> langBarClosed;
  std::optional<QString> theme;
};

class PreferencesStore {
 public:
  // Uses the program's own per-user QSettings (organisation and application
  // names set by the host).
  PreferencesStore();
  // Uses the given settings object, which must outlive the store.
  explicit PreferencesStore(QSettings& settings);
  ~PreferencesStore();

  // The defaults overlaid with the fields of the stored object.
  Preferences read() const;
  // Reads, overlays `fields` and writes the whole record back.
  bool update(const PreferencesUpdate& fields);
  // Removes both keys ("Clear everything"); a missing key counts as removed.
  bool clearStoredData();
  // Removes only the saved dictionaries ("Clear dictionaries").
  bool clearDictionaries();

  // The stored theme alone, read before anything is drawn.
  std::optional<QString> storedTheme() const { return read().theme; }

 private:
  bool removeKeys(std::initializer_list<const char*> keys);

  std::unique_ptr<QSettings> owned_;
  QSettings* settings_;
};

}  // namespace tarvela::desktop
