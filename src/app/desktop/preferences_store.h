// The program's persistent per-user store: preferences and saved dictionaries.
//
// Two keys live in a QSettings store of the current user (the registry on
// Windows, an INI file elsewhere), each holding a JSON text:
// "tarvela.preferenze" (the preferences record below) and
// "tarvela.dizionario" (the saved dictionaries, written by the dictionaries
// card). Nothing else is ever stored: no document content, file name or map.
//
// The saved dictionaries are one JSON array of records {name, subjects,
// terms}: the user's two lists under a name (the empty name is the personal
// dictionary). A stored value that is not an array reads as no dictionaries,
// and records with a name that is not a string or lists that are not arrays
// of strings are left out; such a value stays as it is until the next save
// or delete writes the readable records back.
//
// Error contract: nothing here throws. A missing key, a value that is not
// valid JSON or an unavailable store reads as the defaults; writes and
// removals report failure through their returned flag, and a failed write
// leaves what was stored before.
//
// Thread-safety: use from the GUI thread only (QSettings is reentrant, and a
// store object is not shared).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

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

// One saved dictionary: the subjects and the additional entries, one per item.
struct SavedDictionary {
  QString name;  // empty for the personal dictionary
  QStringList subjects;
  QStringList terms;
  bool operator==(const SavedDictionary&) const = default;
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

  // The readable saved dictionaries, in stored order.
  std::vector<SavedDictionary> listDictionaries() const;
  // Saves the lists under the trimmed name, each list trimmed and without
  // empty or repeated items (the first kept): the record replaces the one of
  // that name or is appended.
  bool saveDictionary(const QString& name, const QStringList& subjects, const QStringList& terms);
  // Deletes the records of a name; the key goes when none is left.
  bool deleteDictionary(const QString& name);
  // Removes every saved dictionary ("Clear dictionaries").
  bool deleteAllDictionaries();
  // Whether writes can succeed: false when the store's file or folder cannot
  // be written (a read-only home, a settings folder that is not a folder).
  // May create the settings folder, as the first write would.
  bool writable() const;

  // The stored theme alone, read before anything is drawn.
  std::optional<QString> storedTheme() const { return read().theme; }

 private:
  bool removeKeys(std::initializer_list<const char*> keys);
  bool writeDictionaries(const std::vector<SavedDictionary>& dictionaries);

  std::unique_ptr<QSettings> owned_;
  QSettings* settings_;
};

}  // namespace tarvela::desktop
