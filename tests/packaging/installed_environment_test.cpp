// What the desktop window tells the user about the computer it is installed
// on: the third-party notices in the More tab, and settings that cannot be
// saved (a read-only home) explained instead of failing silently.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "ui/info_viewer.h"
#include "ui/main_window.h"
#include "ui/theme.h"

using namespace tarvela;
using namespace tarvela::ui;

class InstalledEnvironmentTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

  // A window in `language` over `preferences`, with a fake engine.
  static std::unique_ptr<MainWindow> makeWindow(desktop::PreferencesStore& preferences, Language language) {
    FrameOptions options;
    options.language = language;
    auto state = std::make_shared<desktop::testing::FakeEngineState>();
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    auto window = std::make_unique<MainWindow>(std::move(options), preferences);
    window->show();
    return window;
  }

  // A settings file that can never be written, whoever runs the test: its
  // folder would have to be created inside a regular file.
  QString unwritableSettingsPath() {
    const QString blocker = folder_.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    return blocker + QStringLiteral("/Tarvela/Tarvela.conf");
  }

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void settingsThatCannotBeSavedAreExplained_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("notice");
    QTest::newRow("writable") << true << int(Language::en) << QString();
    QTest::newRow("read-only, English")
        << false << int(Language::en)
        << "Tarvela cannot save anything on this computer (its settings folder is read-only): a theme you choose "
           "lasts until the window closes, and dictionaries cannot be saved.";
    QTest::newRow("read-only, Italian")
        << false << int(Language::it)
        << "Tarvela non può salvare nulla su questo computer (la cartella delle impostazioni è di sola lettura): il "
           "tema scelto vale fino alla chiusura della finestra e i dizionari non si possono salvare.";
  }
  void settingsThatCannotBeSavedAreExplained() {
    QFETCH(bool, writable);
    QFETCH(int, language);
    QFETCH(QString, notice);
    const QString path = writable ? folder_.filePath(QStringLiteral("settings/Tarvela.conf")) : unwritableSettingsPath();
    QSettings settings(path, QSettings::IniFormat);
    desktop::PreferencesStore preferences(settings);
    QCOMPARE(preferences.writable(), writable);

    auto window = makeWindow(preferences, static_cast<Language>(language));
    auto* feedback = window->findChild<QLabel*>(QStringLiteral("feedback"));
    QVERIFY(feedback);
    QCOMPARE(feedback->isVisible(), !notice.isEmpty());
    if (!notice.isEmpty()) QCOMPARE(feedback->text(), notice);

    // The theme switch still works for the session; a failed save says so
    // again (the user may have dismissed the first notice by now).
    feedback->clear();
    const Theme before = currentTheme();
    window->findChild<QPushButton*>(QStringLiteral("themeSwitch"))->click();
    QVERIFY(currentTheme() != before);
    QCOMPARE(feedback->text(), notice);
    QCOMPARE(preferences.read().theme.has_value(), writable);
    applyTheme(before);
  }

  void theMoreTabShowsTheThirdPartyNotices_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << int(Language::en) << "Third-party notices";
    QTest::newRow("Italian") << int(Language::it) << "Licenze di terze parti";
  }
  void theMoreTabShowsTheThirdPartyNotices() {
    QFETCH(int, language);
    QFETCH(QString, label);
    QSettings settings(folder_.filePath(QStringLiteral("notices.conf")), QSettings::IniFormat);
    desktop::PreferencesStore preferences(settings);
    auto window = makeWindow(preferences, static_cast<Language>(language));
    auto* link = window->findChild<QPushButton*>(QStringLiteral("notices"));
    QVERIFY(link);
    QCOMPARE(link->text(), label);
    link->click();
    auto* viewer = window->findChild<InfoViewer*>();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Third-party notices — Licenze di terze parti — Tarvela"));
    const QString text = viewer->findChild<QTextBrowser*>(QStringLiteral("infoText"))->toPlainText();
    // Every component whose licence asks for a notice, and the licence texts
    // themselves, not only their names.
    for (const char* required :
         {"MuPDF", "Tesseract", "Liberation Sans", "SCOWL", "Qt", "ICU", "PCRE2", "OpenSSL", "libzip", "pugixml",
          "qpdf", "o200k_base", "GNU AFFERO GENERAL PUBLIC LICENSE", "Apache License", "GNU LESSER GENERAL PUBLIC LICENSE",
          "SIL OPEN FONT LICENSE", "UNICODE, INC. LICENSE AGREEMENT"}) {
      QVERIFY2(text.contains(QLatin1String(required)), required);
    }
    viewer->close();
  }
};

QTEST_MAIN(InstalledEnvironmentTest)
#include "installed_environment_test.moc"
