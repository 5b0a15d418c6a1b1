// Locale formatting, file sizes, routes and the string tables.
#include <QTest>

#include "ui/locale_format.h"
#include "ui/routes.h"
#include "ui/strings.h"

using namespace tarvela;
using namespace tarvela::ui;

// Checks functions that turn values into text or paths, so no window or shared state is needed. Qt
// Test runs a slot once for each row of the _data function with the same name.
class StringsTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersFollowTheLocale_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("decimal") << 52.3 << "52.3" << "52,3";
    QTest::newRow("grouping") << 1234.5 << "1,234.5" << "1.234,5";
    QTest::newRow("whole") << 40.0 << "40" << "40";
    // One decimal is kept at most, and "40" above shows that a zero decimal is dropped.
    QTest::newRow("rounded") << 12.345 << "12.3" << "12,3";
  }
  void numbersFollowTheLocale() {
    QFETCH(double, value);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    QCOMPARE(formatNumber(value, Language::en), english);
    QCOMPARE(formatNumber(value, Language::it), italian);
  }

  void fileSizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // The last value before the unit changes. Units step by 1024: 1536 / 1024 is 1.5 KB, and
    // 1572864 bytes are 1.5 MB.
    QTest::newRow("bytes") << qint64(1023) << "1023 B";
    QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
    QTest::newRow("megabytes") << qint64(1048576 * 3 / 2) << "1.5 MB";
  }
  void fileSizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
  }

  void languageOfPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("italian");
    QTest::newRow("/it/") << "/it/" << true;
    // The prefix counts even without its closing slash. Paths outside /it are English.
    QTest::newRow("/it") << "/it" << true;
    QTest::newRow("/") << "/" << false;
    QTest::newRow("/index.html") << "/index.html" << false;
    QTest::newRow("/terms/") << "/terms/" << false;
    QTest::newRow("/it/termini/") << "/it/termini/" << true;
  }
  void languageOfPaths() {
    QFETCH(QString, path);
    QFETCH(bool, italian);
    QCOMPARE(languageOfPath(path) == Language::it, italian);
  }

  void everyInformationalPageExistsInBothLanguages() {
    for (Route route : {Route::terms, Route::privacy, Route::verify, Route::support, Route::guides}) {
      for (Language language : {Language::en, Language::it}) {
        // The path doubles as the failure message, so it shows which of the ten combinations has
        // no page.
        QVERIFY2(!pageResource(routePath(route, language)).isEmpty(), qPrintable(routePath(route, language)));
      }
    }
    // Switching works in both directions, and the Italian home page leads back to the bare root.
    QCOMPARE(otherLanguagePath(QStringLiteral("/privacy/")), QStringLiteral("/it/privacy/"));
    QCOMPARE(otherLanguagePath(QStringLiteral("/it/")), QStringLiteral("/"));
  }

  void valueTextsUseSingularsAndLocales() {
    const Strings& en = strings(Language::en);
    const Strings& it = strings(Language::it);
    QCOMPARE(en.ocrDone(1), QStringLiteral("Text recognised with OCR on 1 page: check names and numbers before protecting."));
    QCOMPARE(it.ocrDone(3), QStringLiteral("Testo riconosciuto con l'OCR su 3 pagine: controlla nomi e numeri prima di proteggere."));
    QCOMPARE(en.coveredItems(1), QStringLiteral("1 covered item"));
    // Zero takes the plural form in Italian, as three does above.
    QCOMPARE(it.coveredItems(0), QStringLiteral("0 dati coperti"));
    // Counts inside sentences follow the locale too, so Italian groups thousands with a full stop.
    QCOMPARE(it.pageCount(1000), QStringLiteral("1.000 pagine"));
    QCOMPARE(en.splitting(42), QStringLiteral("Splitting into parts… 42%"));
  }
};

QTEST_MAIN(StringsTest)
#include "strings_test.moc"
