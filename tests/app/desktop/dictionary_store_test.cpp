// The saved dictionaries in the persistent store: saving (cleaned lists, one
// record per name), deleting, unreadable stored values, a failing store, and
// surviving a restart.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/desktop/preferences_store.h"

using tarvela::desktop::kDictionaryKey;
using tarvela::desktop::PreferencesStore;
using tarvela::desktop::PreferencesUpdate;
using tarvela::desktop::SavedDictionary;

namespace {

// Keeps the order of the list, so a comparison of names also checks the position of each record.
QStringList names(const std::vector<SavedDictionary>& dictionaries) {
  QStringList out;
  for (const SavedDictionary& d : dictionaries) out << d.name;
  return out;
}

}  // namespace

// Runs PreferencesStore against real ini files and checks both what it returns and what is left in
// QSettings. The dictionaries sit under one key as a JSON array of records, next to other
// preferences such as the theme. Saves and deletes report success as a bool, and a failed one must
// leave the earlier list in place. The tests share one temporary folder and one ini path, so the
// file is removed before each of them.
class DictionaryStoreTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  QString iniPath() const { return folder_.filePath(QStringLiteral("store.ini")); }

 private slots:
  // Qt Test calls this before each test function and each data row. The result of remove is
  // ignored because the file is usually not there yet.
  void init() { QFile::remove(iniPath()); }

  void savingCleansTheListsAndKeepsOneRecordPerName() {
    QSettings settings(iniPath(), QSettings::IniFormat);
    PreferencesStore store(settings);
    QVERIFY(store.listDictionaries().empty());
    // The name is trimmed too, which is why the later save under "Pratica Rossi" finds this
    // record. Of the five subjects two remain: the blank ones go, and the padded "Mario Rossi" and
    // its plain twin become one entry.
    QVERIFY(store.saveDictionary(QStringLiteral("  Pratica Rossi "),
                                 {QStringLiteral(" Mario Rossi "), QString(), QStringLiteral("   "),
                                  QStringLiteral("Mario Rossi"), QStringLiteral("Alfa S.r.l.")},
                                 {QStringLiteral("Progetto X=RISERVATO"), QStringLiteral("\t")}));
    QVERIFY(store.saveDictionary(QString(), {QStringLiteral("Anna Verdi")}, {}));
    const std::vector<SavedDictionary> first = store.listDictionaries();
    QCOMPARE(first.size(), size_t(2));
    QCOMPARE(first[0], (SavedDictionary{QStringLiteral("Pratica Rossi"),
                                        {QStringLiteral("Mario Rossi"), QStringLiteral("Alfa S.r.l.")},
                                        {QStringLiteral("Progetto X=RISERVATO")}}));

    // The same name again replaces the record in place, with the latest lists.
    QVERIFY(store.saveDictionary(QStringLiteral("Pratica Rossi"), {QStringLiteral("Beta S.p.A.")}, {}));
    const std::vector<SavedDictionary> second = store.listDictionaries();
    QCOMPARE(names(second), (QStringList{QStringLiteral("Pratica Rossi"), QString()}));
    QCOMPARE(second[0].subjects, QStringList{QStringLiteral("Beta S.p.A.")});
    // The lists are replaced, not merged: the term from the first save must be gone.
    QVERIFY(second[0].terms.isEmpty());
  }

  void dictionariesSurviveARestartAndDeletingTheLastRemovesTheKey() {
    {
      QSettings settings(iniPath(), QSettings::IniFormat);
      PreferencesStore store(settings);
      // The theme is stored first so that the end of the test can show that removing the
      // dictionary key leaves other preferences alone.
      PreferencesUpdate theme;
      theme.theme = QStringLiteral("dark");
      QVERIFY(store.update(theme));
      QVERIFY(store.saveDictionary(QStringLiteral("A"), {QStringLiteral("Mario Rossi")}, {}));
      QVERIFY(store.saveDictionary(QStringLiteral("B"), {}, {QStringLiteral("Progetto X")}));
    }
    // The first QSettings went out of scope above, and its destructor writes pending changes. This
    // one opens the same path, as a restarted program would.
    QSettings settings(iniPath(), QSettings::IniFormat);
    PreferencesStore store(settings);
    QCOMPARE(names(store.listDictionaries()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QVERIFY(store.deleteDictionary(QStringLiteral("A")));
    QCOMPARE(names(store.listDictionaries()), QStringList{QStringLiteral("B")});
    // Deleting a name that is not stored counts as success, and so does deleteAllDictionaries on
    // an empty store below. False is kept for a store that cannot be written.
    QVERIFY(store.deleteDictionary(QStringLiteral("missing")));
    QVERIFY(store.deleteDictionary(QStringLiteral("B")));
    QVERIFY(!settings.contains(QLatin1String(kDictionaryKey)));
    QCOMPARE(store.read().theme.value_or(QString()), QStringLiteral("dark"));
    QVERIFY(store.deleteAllDictionaries());
  }

  void unreadableValuesGiveWhatCanBeRead_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("readable");
    const QString good = QStringLiteral(R"({"name":"Buona","subjects":["Mario Rossi"],"terms":[]})");
    QTest::newRow("not json") << QStringLiteral("not json") << QStringList();
    QTest::newRow("truncated json") << QStringLiteral(R"([{"name":"A","subjects":[)") << QStringList();
    // This would be a valid record inside an array, but a bare object at the top level gives
    // nothing.
    QTest::newRow("an object") << QStringLiteral(R"({"name":"A","subjects":[],"terms":[]})") << QStringList();
    QTest::newRow("a string") << QStringLiteral(R"("dizionario")") << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
    // Records are judged one by one: seven bad ones, with a wrong type, a missing list or a number
    // among the strings, are skipped whole, and the good one after them is still read.
    QTest::newRow("bad records beside a good one")
        << QStringLiteral(R"([1, null, "x", {"name":5,"subjects":[],"terms":[]}, {"name":"NoTerms","subjects":[]},)"
                          R"( {"name":"BadItem","subjects":["a",2],"terms":[]}, {"name":"T","subjects":[],"terms":"x"}, )") +
               good + QStringLiteral("]")
        << QStringList{QStringLiteral("Buona")};
  }
  void unreadableValuesGiveWhatCanBeRead() {
    QFETCH(QString, stored);
    QFETCH(QStringList, readable);
    QSettings settings(iniPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kDictionaryKey), stored);
    PreferencesStore store(settings);
    QCOMPARE(names(store.listDictionaries()), readable);
    // The value stays as it is until a save writes back what was readable.
    QCOMPARE(settings.value(QLatin1String(kDictionaryKey)).toString(), stored);
    QVERIFY(store.saveDictionary(QStringLiteral("Nuova"), {QStringLiteral("Anna Verdi")}, {}));
    QCOMPARE(names(store.listDictionaries()), readable + QStringList{QStringLiteral("Nuova")});
  }

  void aFailingStoreChangesNothingAndSaysSo() {
    // A settings file below a regular file can be neither read nor written.
    QFile blocker(folder_.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings settings(folder_.filePath(QStringLiteral("blocker/store.ini")), QSettings::IniFormat);
    PreferencesStore store(settings);
    QVERIFY(!store.saveDictionary(QStringLiteral("A"), {QStringLiteral("Mario Rossi")}, {}));
    QVERIFY(store.listDictionaries().empty());
    // The failed save must not linger in the memory of the QSettings object either, or a later
    // sync could still write it.
    QVERIFY(!settings.contains(QLatin1String(kDictionaryKey)));
    QVERIFY(!store.deleteDictionary(QStringLiteral("A")));
    QVERIFY(!store.deleteAllDictionaries());
  }

  void aWriteThatFailsLeavesTheStoredDictionaries() {
    QSettings settings(iniPath(), QSettings::IniFormat);
    PreferencesStore store(settings);
    QVERIFY(store.saveDictionary(QStringLiteral("A"), {QStringLiteral("Mario Rossi")}, {}));
    // The file can no longer be replaced: its name now holds a folder.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(QDir().mkdir(iniPath()));
    QVERIFY(!store.saveDictionary(QStringLiteral("B"), {QStringLiteral("Anna Verdi")}, {}));
    QVERIFY(!store.deleteAllDictionaries());
    // Still listing A shows that neither the failed save nor the failed delete left its change
    // behind in the settings.
    QCOMPARE(names(store.listDictionaries()), QStringList{QStringLiteral("A")});
    // QFile::remove in init cannot remove a folder, so the path has to be cleared here. As rmdir
    // takes only empty folders, it also shows that nothing was written inside.
    QVERIFY(QDir().rmdir(iniPath()));
  }
};

QTEST_GUILESS_MAIN(DictionaryStoreTest)
#include "dictionary_store_test.moc"
