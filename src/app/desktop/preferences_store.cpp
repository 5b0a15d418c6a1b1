#include "app/desktop/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace tarvela::desktop {

namespace {

void takeBool(const QJsonObject& object, const char* name, bool& field) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (value.isBool()) field = value.toBool();
}

bool storeUsable(const QSettings& settings) { return settings.status() != QSettings::AccessError; }

}  // namespace

PreferencesStore::PreferencesStore() : owned_(std::make_unique<QSettings>()), settings_(owned_.get()) {}

PreferencesStore::PreferencesStore(QSettings& settings) : settings_(&settings) {}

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
  const QString theme = object.value(QLatin1String("theme")).toString();
  if (theme == QLatin1String("dark") || theme == QLatin1String("light")) preferences.theme = theme;
  return preferences;
}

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
  if (record.theme) object.insert(QLatin1String("theme"), *record.theme);

  if (!storeUsable(*settings_)) return false;
  settings_->setValue(QLatin1String(kPreferencesKey),
                      QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

bool PreferencesStore::clearStoredData() { return removeKeys({kPreferencesKey, kDictionaryKey}); }

bool PreferencesStore::clearDictionaries() { return removeKeys({kDictionaryKey}); }

bool PreferencesStore::removeKeys(std::initializer_list<const char*> keys) {
  if (!storeUsable(*settings_)) return false;
  for (const char* key : keys) settings_->remove(QLatin1String(key));
  settings_->sync();
  if (settings_->status() != QSettings::NoError) return false;
  for (const char* key : keys) {
    if (settings_->contains(QLatin1String(key))) return false;
  }
  return true;
}

}  // namespace tarvela::desktop
