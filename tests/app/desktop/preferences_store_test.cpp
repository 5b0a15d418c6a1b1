// The persistent store: defaults, partial updates, unreadable values,
// clearing, and an unavailable store.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/preferences_store.h"

using tarvela::desktop::Preferences;
using tarvela::desktop::PreferencesStore;
using tarvela::desktop::PreferencesUpdate;

// The tests share one temporary folder and one ini file in it. Each test opens its own QSettings
// on that file and works on it through a PreferencesStore, sometimes reading or writing the raw
// keys directly to check what the store left behind. The file is deleted between tests, so their
// order does not matter.
class PreferencesStoreTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  QString iniPath() const { return folder_.filePath(QStringLiteral("store.ini")); }

  // Fills the store with a dictionary and a dark theme, as a user would leave it.
  static bool storeDictionaryAndDarkTheme(QSettings& settings, PreferencesStore& store) {
    // Only the presence of this key is checked later, so an empty JSON object written past the
    // store is enough.
    settings.setValue(QLatin1String(tarvela::desktop::kDictionaryKey), QStringLiteral("{}"));
    PreferencesUpdate update;
    update.theme = QStringLiteral("dark");
    return store.update(update);
  }

 private slots:
  // Qt Test calls init() before each test function and before each data row, so a value stored by
  // one row cannot reach the next.
  void init() { QFile::remove(iniPath()); }

  void emptyStoreGivesTheDefaults() {
    QSettings settings(iniPath(), QSettings::IniFormat);
    const Preferences preferences = PreferencesStore(settings).read();
    QVERIFY(!preferences.dictionaryNoticeRead && !preferences.replacementNoticeRead);
    QVERIFY(!preferences.globalCounter && !preferences.langBarClosed);
    QVERIFY(!preferences.theme.has_value());
  }

  void updatingTheThemeKeepsTheOtherFieldsAndSurvivesARestart() {
    {
      // The inner scope ends the first QSettings, whose destructor writes pending changes to disk,
      // before the second one opens the same file.
      QSettings settings(iniPath(), QSettings::IniFormat);
      PreferencesStore store(settings);
      PreferencesUpdate first;
      first.langBarClosed = true;
      QVERIFY(store.update(first));
      // Only the theme is set in this update; langBarClosed stays unset and must keep the true
      // written by the first one.
      PreferencesUpdate second;
      second.theme = QStringLiteral("dark");
      QVERIFY(store.update(second));
    }
    QSettings reopened(iniPath(), QSettings::IniFormat);
    const Preferences preferences = PreferencesStore(reopened).read();
    QCOMPARE(preferences.theme.value_or(QString()), QStringLiteral("dark"));
    QVERIFY(preferences.langBarClosed);
  }

  // The rows fail at successive depths: text that is not JSON, JSON that is not an object, an
  // object whose fields have the wrong types, and a string field with a value outside the known
  // themes.
  void unreadableValuesReadAsDefaultsAndAreReplacedOnWrite_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("not json") << QStringLiteral("not json");
    QTest::newRow("json array") << QStringLiteral("[1,2]");
    QTest::newRow("wrong field types") << QStringLiteral(R"({"theme":5,"langBarClosed":"yes"})");
    QTest::newRow("unknown theme") << QStringLiteral(R"({"theme":"blue"})");
  }
  void unreadableValuesReadAsDefaultsAndAreReplacedOnWrite() {
    QFETCH(QString, stored);
    QSettings settings(iniPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(tarvela::desktop::kPreferencesKey), stored);
    PreferencesStore store(settings);
    QVERIFY(!store.read().theme.has_value());
    QVERIFY(!store.read().langBarClosed);
    // An unreadable stored value must not block later writes: the update replaces it and the new
    // theme reads back.
    PreferencesUpdate update;
    update.theme = QStringLiteral("light");
    QVERIFY(store.update(update));
    QCOMPARE(store.read().theme.value_or(QString()), QStringLiteral("light"));
  }

  void clearingRemovesBothKeysAndSucceedsTwice() {
    QSettings settings(iniPath(), QSettings::IniFormat);
    PreferencesStore store(settings);
    QVERIFY(storeDictionaryAndDarkTheme(settings, store));
    QVERIFY(store.clearStoredData());
    QVERIFY(!settings.contains(QLatin1String(tarvela::desktop::kPreferencesKey)));
    QVERIFY(!settings.contains(QLatin1String(tarvela::desktop::kDictionaryKey)));
    // Neither key exists any more, and clearing still has to report success.
    QVERIFY(store.clearStoredData());
  }

  void clearingDictionariesKeepsThePreferences() {
    QSettings settings(iniPath(), QSettings::IniFormat);
    PreferencesStore store(settings);
    QVERIFY(storeDictionaryAndDarkTheme(settings, store));
    QVERIFY(store.deleteAllDictionaries());
    QVERIFY(!settings.contains(QLatin1String(tarvela::desktop::kDictionaryKey)));
    QCOMPARE(store.read().theme.value_or(QString()), QStringLiteral("dark"));
  }

  void anUnavailableStoreReportsFailureWithoutThrowing() {
    // A settings file below a regular file can be neither read nor written.
    QFile blocker(folder_.filePath(QStringLiteral("blocker")));
    // Opening for writing creates the file, so "blocker" exists as a regular file and cannot serve
    // as the folder in the settings path.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings settings(folder_.filePath(QStringLiteral("blocker/store.ini")), QSettings::IniFormat);
    PreferencesStore store(settings);
    PreferencesUpdate update;
    update.theme = QStringLiteral("dark");
    QVERIFY(!store.update(update));
    QVERIFY(!store.read().theme.has_value());
  }
};

QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "preferences_store_test.moc"
