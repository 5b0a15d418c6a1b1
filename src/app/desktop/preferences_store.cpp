/*
 * Keeps preferences and dictionaries as two JSON texts in QSettings, each rewritten whole: a
 * change reads the current value, edits it in memory, then sets it, syncs and judges success by
 * the status. After an access error read() gives the defaults and changes are refused, while
 * listDictionaries() still returns what the settings object holds. Stored JSON is checked piece by
 * piece on reading, so one bad field or record does not cost the others.
 */
#include "app/desktop/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <utility>

namespace tarvela::desktop {

namespace {

// A missing or non-boolean value leaves the field at its default; the string "true", for instance,
// is ignored.
void takeBool(const QJsonObject& object, const char* name, bool& field) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (value.isBool()) field = value.toBool();
}

// Only an access error rules the store out. A format error passes here, but the writers still need
// NoError after syncing to report success.
bool storeUsable(const QSettings& settings) { return settings.status() != QSettings::AccessError; }

// A JSON array of strings as a list; nullopt for anything else.
std::optional<QStringList> stringList(const QJsonValue& value) {
  if (!value.isArray()) return std::nullopt;
  QStringList list;
  for (const QJsonValue& item : value.toArray()) {
    // One wrong item rejects the whole list: ["a", 1] gives nullopt, not ["a"], and
    // listDictionaries() then leaves out that record.
    if (!item.isString()) return std::nullopt;
    list << item.toString();
  }
  return list;
}

// Trimmed, without empty items or repeats (the first kept).
QStringList cleaned(const QStringList& items) {
  // Comparison is case-sensitive and made after trimming: [" alpha ", "", "alpha", "Alpha"]
  // becomes ["alpha", "Alpha"].
  QStringList out;
  QSet<QString> seen;
  for (const QString& item : items) {
    const QString trimmed = item.trimmed();
    if (trimmed.isEmpty() || seen.contains(trimmed)) continue;
    seen.insert(trimmed);
    out << trimmed;
  }
  return out;
}

}  // namespace

// Relies on owned_ being declared before settings_, as members are initialised in declaration
// order.
PreferencesStore::PreferencesStore() : owned_(std::make_unique<QSettings>()), settings_(owned_.get()) {}

PreferencesStore::PreferencesStore(QSettings& settings) : settings_(&settings) {}

// Defined here, where QSettings is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PreferencesStore::~PreferencesStore() = default;

Preferences PreferencesStore::read() const {
  Preferences preferences;
  if (!storeUsable(*settings_)) return preferences;
  const QVariant stored = settings_->value(QLatin1String(kPreferencesKey));
  if (!stored.isValid()) return preferences;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return preferences;
  const QJsonObject object = document.object();
  takeBool(object, "dictionaryNoticeRead", preferences.dictionaryNoticeRead);
  takeBool(object, "replacementNoticeRead", preferences.replacementNoticeRead);
  takeBool(object, "globalCounter", preferences.globalCounter);
  takeBool(object, "langBarClosed", preferences.langBarClosed);
  // A value that is not a string converts to an empty one, matches neither name and leaves the
  // theme unset.
  const QString theme = object.value(QLatin1String("theme")).toString();
  if (theme == QLatin1String("dark") || theme == QLatin1String("light")) preferences.theme = theme;
  return preferences;
}

// Starts from what read() accepts, so an unreadable stored record is replaced by the defaults plus
// `fields`, and keys this class does not know are dropped.
bool PreferencesStore::update(const PreferencesUpdate& fields) {
  Preferences record = read();
  if (fields.dictionaryNoticeRead) record.dictionaryNoticeRead = *fields.dictionaryNoticeRead;
  if (fields.replacementNoticeRead) record.replacementNoticeRead = *fields.replacementNoticeRead;
  if (fields.globalCounter) record.globalCounter = *fields.globalCounter;
  if (fields.langBarClosed) record.langBarClosed = *fields.langBarClosed;
  if (fields.theme) record.theme = *fields.theme;

  QJsonObject object;
  object.insert(QLatin1String("dictionaryNoticeRead"), record.dictionaryNoticeRead);
  object.insert(QLatin1String("replacementNoticeRead"), record.replacementNoticeRead);
  object.insert(QLatin1String("globalCounter"), record.globalCounter);
  object.insert(QLatin1String("langBarClosed"), record.langBarClosed);
  // Left out when unset, because the missing key is what stands for following the system.
  if (record.theme) object.insert(QLatin1String("theme"), *record.theme);

  // With an unusable store read() returned plain defaults, so stopping here keeps them from being
  // set over the real record.
  if (!storeUsable(*settings_)) return false;
  settings_->setValue(QLatin1String(kPreferencesKey),
                      QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
  // setValue alone changes only the settings object's memory; sync() attempts the write and brings
  // the status up to date.
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

bool PreferencesStore::clearStoredData() { return removeKeys({kPreferencesKey, kDictionaryKey}); }

bool PreferencesStore::deleteAllDictionaries() { return removeKeys({kDictionaryKey}); }

bool PreferencesStore::writable() const {
  if (!storeUsable(*settings_)) return false;
#ifdef Q_OS_WIN
  if (settings_->format() == QSettings::NativeFormat) return true;  // the registry of the user
#endif
  const QFileInfo file(settings_->fileName());
  const QString folder = file.absolutePath();
  // mkpath also creates missing parents, and fails when a plain file stands in the way.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return false;
  if (!QFileInfo(folder).isDir()) return false;
  // An existing file must itself be writable; one not yet created depends on its folder.
  return file.exists() ? file.isWritable() : QFileInfo(folder).isWritable();
}

// Treats the keys as one group: their values are noted first, and if any removal fails all of them
// are put back.
bool PreferencesStore::removeKeys(std::initializer_list<const char*> keys) {
  if (!storeUsable(*settings_)) return false;
  std::vector<std::pair<const char*, QVariant>> before;
  for (const char* key : keys) before.emplace_back(key, settings_->value(QLatin1String(key)));
  for (const char* key : keys) settings_->remove(QLatin1String(key));
  settings_->sync();
  bool removed = settings_->status() == QSettings::NoError;
  // A clean status is not enough, since QSettings can still find a key in its fallback locations
  // after it was removed from the main one.
  for (const char* key : keys) removed = removed && !settings_->contains(QLatin1String(key));
  // A failed removal leaves the values as they were, in memory as on disk.
  if (!removed) {
    for (const auto& [key, value] : before) {
      // An invalid value means the key was absent before, so restoring it would create it.
      if (value.isValid()) settings_->setValue(QLatin1String(key), value);
    }
  }
  return removed;
}

std::vector<SavedDictionary> PreferencesStore::listDictionaries() const {
  // Read even after a failed write (which leaves the store in error): the
  // values as they stand are those last written, or restored after failing.
  std::vector<SavedDictionary> dictionaries;
  const QVariant stored = settings_->value(QLatin1String(kDictionaryKey));
  if (!stored.isValid()) return dictionaries;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return dictionaries;
  for (const QJsonValue& value : document.array()) {
    const QJsonObject record = value.toObject();
    const QJsonValue name = record.value(QLatin1String("name"));
    const std::optional<QStringList> subjects = stringList(record.value(QLatin1String("subjects")));
    const std::optional<QStringList> terms = stringList(record.value(QLatin1String("terms")));
    // value.toObject() gives an empty object for anything else, so such entries fail these checks
    // and are skipped.
    if (!value.isObject() || !name.isString() || !subjects || !terms) continue;
    dictionaries.push_back(SavedDictionary{name.toString(), *subjects, *terms});
  }
  return dictionaries;
}

bool PreferencesStore::saveDictionary(const QString& name, const QStringList& subjects, const QStringList& terms) {
  if (!storeUsable(*settings_)) return false;
  const SavedDictionary record{name.trimmed(), cleaned(subjects), cleaned(terms)};
  std::vector<SavedDictionary> dictionaries = listDictionaries();
  bool replaced = false;
  // The first record of that name is replaced in place and later ones are erased: saving A over
  // [A, B, A] gives [new A, B]. erase() returns the next position, so the iterator advances only
  // in the other branches.
  for (auto it = dictionaries.begin(); it != dictionaries.end();) {
    if (it->name != record.name) {
      ++it;
    } else if (!replaced) {
      *it++ = record;
      replaced = true;
    } else {
      it = dictionaries.erase(it);
    }
  }
  if (!replaced) dictionaries.push_back(record);
  return writeDictionaries(dictionaries);
}

// The name is compared exactly, without trimming, so it must be given as stored. Success means the
// store was written, not that a record matched.
bool PreferencesStore::deleteDictionary(const QString& name) {
  if (!storeUsable(*settings_)) return false;
  std::vector<SavedDictionary> dictionaries = listDictionaries();
  std::erase_if(dictionaries, [&](const SavedDictionary& d) { return d.name == name; });
  if (dictionaries.empty()) return deleteAllDictionaries();
  return writeDictionaries(dictionaries);
}

bool PreferencesStore::writeDictionaries(const std::vector<SavedDictionary>& dictionaries) {
  QJsonArray array;
  for (const SavedDictionary& d : dictionaries) {
    QJsonObject record;
    record.insert(QLatin1String("name"), d.name);
    record.insert(QLatin1String("subjects"), QJsonArray::fromStringList(d.subjects));
    record.insert(QLatin1String("terms"), QJsonArray::fromStringList(d.terms));
    array.append(record);
  }
  // Noted before the change, to be put back if the write fails.
  const QVariant before = settings_->value(QLatin1String(kDictionaryKey));
  settings_->setValue(QLatin1String(kDictionaryKey),
                      QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  // A failed write leaves the value as it was, in memory as on disk.
  if (before.isValid()) {
    settings_->setValue(QLatin1String(kDictionaryKey), before);
  } else {
    // The key was absent before, so undoing the write means removing it.
    settings_->remove(QLatin1String(kDictionaryKey));
  }
  return false;
}

}  // namespace tarvela::desktop
