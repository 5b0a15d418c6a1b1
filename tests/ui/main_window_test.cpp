// The desktop window driven through its real widgets on the offscreen
// platform: sections and keys, theme, loading and results, failures,
// cancellation, "Clear everything", the leaving guard and the contact form.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "local_http_server.h"
#include "support/temporary_files.h"
#include "ui/contact_dialog.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/platform.h"
#include "ui/prepare_screen.h"
#include "ui/theme.h"

using namespace tarvela;
using namespace tarvela::ui;
using desktop::testing::FakeEngineState;

// Tests act on real widgets found by object name and steer the fake engine through engineState_:
// figures and detections are set before a document is loaded, counters and flags are read
// afterwards. init() renews settings, engine state and opened URLs so that tests do not depend on
// their order.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<desktop::PreferencesStore> preferences_;
  // Shared between the test and the engines built by the window, so both see the same figures,
  // flags and counters.
  std::shared_ptr<FakeEngineState> engineState_;
  // Filled by the URL opener set in initTestCase(), which stands in for the browser.
  QList<QUrl> openedUrls_;

  // By default the window is in English, opens on the default section and has no contact address.
  // Tests that need the program's own pipeline build their window themselves, because this one
  // installs the fake engine.
  std::unique_ptr<MainWindow> makeWindow(Language language = Language::en, const QString& section = {},
                                         const QUrl& contact = {}) {
    FrameOptions options;
    options.language = language;
    options.startSection = section;
    options.contactEndpoint = contact;
    // A local copy lets the lambda capture the shared pointer itself. Capturing the member would
    // go through this, and the factory would then follow whatever state init() puts there later.
    auto state = engineState_;
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    auto window = std::make_unique<MainWindow>(std::move(options), *preferences_);
    window->show();
    return window;
  }

  // Works on any widget, so it serves dialogs as well as the window. A missing name is logged
  // before null is returned, which leaves the name in the output if the caller then uses the
  // pointer.
  template <typename T>
  static T* find(QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    if (!widget) qWarning("missing widget %s", qPrintable(name));
    return widget;
  }

  QString writeFile(const QString& name, const QByteArray& bytes) {
    return tarvela::test_support::writeFile(folder_, name, bytes);
  }

  // A Session map with `count` person entries.
  static desktop::SessionMapPtr mapWithEntries(int count) {
    // For a count of 3 the keys are [PERSONA_1], [PERSONA_2] and [PERSONA_3], all with the value
    // "Nome". The leaving guard needs a map with entries, not different people.
    auto map = std::make_shared<mask::SessionMap>();
    for (int i = 1; i <= count; ++i) {
      map->entries.set(u"[PERSONA_" + QString::number(i).toStdU16String() + u"]", mask::MapEntry{"PERSONA", u"Nome", {}});
    }
    return map;
  }

  // Everything the user has done, and a few texts of every kind: fixed ones,
  // ones made of figures and the outcome of the last action.
  struct Snapshot {
    QString result, mode, format, section, fileMeta, tokenFigures, copyButton, actionStatus, reduceTab, protect;
    QString modeName, formatName, splitName, restoreButton, reply, replyName, otherLanguage;
    bool protectOn = false;
  };
  // Hidden sections are read too, since widgets are found by name whether or not they are shown.
  // That lets one call compare the Reduce and Restore sections while a third one is open.
  static Snapshot snapshot(MainWindow* window) {
    Snapshot s;
    s.result = find<QPlainTextEdit>(window, "resultEditor")->toPlainText();
    // The item's data is the mode's identifier and does not depend on the language, while the text
    // on the next line is its translated name. Keeping both separates a lost choice from a
    // translated one.
    s.mode = find<QComboBox>(window, "modeSelect")->currentData().toString();
    s.modeName = find<QComboBox>(window, "modeSelect")->currentText();
    // Finds the checked format among three possible buttons. findChild is called directly so that
    // a format without a button gives no warning; with none checked both format fields stay empty.
    for (QString format : {"md", "txt", "pdf"}) {
      if (auto* radio = window->findChild<QAbstractButton*>("format-" + format); radio && radio->isChecked()) {
        s.format = format;
        s.formatName = radio->text();
      }
    }
    s.splitName = find<QComboBox>(window, "splitSelect")->currentText();
    s.section = window->currentSection();
    s.fileMeta = find<QLabel>(window, "fileMeta")->text();
    s.tokenFigures = find<QLabel>(window, "tokenFigures")->text();
    s.copyButton = find<QPushButton>(window, "copyText")->text();
    s.actionStatus = find<QLabel>(window, "actionStatus")->text();
    s.reduceTab = find<QToolButton>(window, "nav-riduci")->text();
    s.protect = find<QCheckBox>(window, "protectSwitch")->text();
    s.protectOn = find<QCheckBox>(window, "protectSwitch")->isChecked();
    s.restoreButton = find<QPushButton>(window, "restoreButton")->text();
    s.reply = find<QPlainTextEdit>(window, "replyEdit")->toPlainText();
    s.replyName = find<QPlainTextEdit>(window, "replyEdit")->accessibleName();
    s.otherLanguage = find<QPushButton>(window, "languageSwitch")->text();
    return s;
  }

 private slots:
  // Runs once before all tests. A fixed style keeps sizes and focus behaviour from following the
  // desktop's own style, and the opener records addresses and reports success without starting a
  // browser.
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    platform::setUrlOpener([this](const QUrl& url) {
      openedUrls_ << url;
      return true;
    });
  }

  void init() {
    QFile::remove(folder_.filePath(QStringLiteral("settings.ini")));
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
    // A new state for each test: page counts, delays or detections set by one test would otherwise
    // shape the next one's documents.
    engineState_ = std::make_shared<FakeEngineState>();
    openedUrls_.clear();
  }

  // Qt Test runs the function of the same name without "_data" once per row. The last row covers a
  // section name that does not exist, which must fall back to the default.
  void opensWithItsConfigurationAndTheRightSection_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << QString() << "riduci";
    QTest::newRow("restore") << "ripristina" << "ripristina";
    QTest::newRow("unknown") << "xyz" << "riduci";
  }
  void opensWithItsConfigurationAndTheRightSection() {
    QFETCH(QString, start);
    QFETCH(QString, expected);
    auto window = makeWindow(Language::en, start);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tarvela"));
    // Sizes are those of a window opened with empty preferences. The narrow layout test relies on
    // the minimum width of 760 checked below.
    QCOMPARE(window->size(), QSize(1200, 840));
    QCOMPARE(window->minimumSize(), QSize(760, 560));
    QCOMPARE(window->currentSection(), expected);
    QVERIFY(find<QScrollArea>(window.get(), "panel-" + expected)->isVisible());
    QVERIFY(find<QToolButton>(window.get(), "nav-" + expected)->isChecked());
  }

  // "riduci" is the first tab and "altro" the last. End goes to the last, Right from there wraps
  // to the first, Left from the first wraps to the last, and Home returns to the first.
  void tabKeysMoveBetweenSectionsAndWrap() {
    auto window = makeWindow();
    QToolButton* reduce = find<QToolButton>(window.get(), "nav-riduci");
    reduce->setFocus();
    QTest::keyClick(reduce, Qt::Key_End);
    QCOMPARE(window->currentSection(), QStringLiteral("altro"));
    QTest::keyClick(find<QToolButton>(window.get(), "nav-altro"), Qt::Key_Right);
    QCOMPARE(window->currentSection(), QStringLiteral("riduci"));
    QTest::keyClick(reduce, Qt::Key_Left);
    QCOMPARE(window->currentSection(), QStringLiteral("altro"));
    QTest::keyClick(find<QToolButton>(window.get(), "nav-altro"), Qt::Key_Home);
    QCOMPARE(window->currentSection(), QStringLiteral("riduci"));
    // Only the selected tab is reached with Tab.
    QCOMPARE(reduce->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(find<QToolButton>(window.get(), "nav-altro")->focusPolicy(), Qt::ClickFocus);
  }

  void narrowWindowsMoveTheTabsToABottomBar() {
    auto window = makeWindow();
    QVERIFY(find<QFrame>(window.get(), "navRail")->isVisible());
    // 767 is above the minimum width of 760, so the resize takes effect in full and still falls in
    // the narrow layout. The layout changes with the resize event, hence the wait.
    window->resize(767, 600);
    QTRY_VERIFY(find<QFrame>(window.get(), "bottomBar")->isVisible());
    QVERIFY(!find<QFrame>(window.get(), "navRail")->isVisible());
    window->resize(900, 600);
    QTRY_VERIFY(find<QFrame>(window.get(), "navRail")->isVisible());
  }

  void themeSwitchStoresTheOppositeThemeAndAppliesIt() {
    auto window = makeWindow();
    QPushButton* theme = find<QPushButton>(window.get(), "themeSwitch");
    // The starting theme depends on the system, so the test remembers it and checks for a change
    // instead of expecting a fixed theme.
    const Theme before = currentTheme();
    theme->click();
    QVERIFY(currentTheme() != before);
    const QString stored = currentTheme() == Theme::dark ? "dark" : "light";
    QCOMPARE(preferences_->read().theme.value_or(QString()), stored);
    // The button shows where a click leads, not the present state: a sun while the theme is dark,
    // a moon while it is light.
    QCOMPARE(theme->text(), currentTheme() == Theme::dark ? QStringLiteral("☀") : QStringLiteral("☾"));
    QCOMPARE(theme->accessibleName(),
             currentTheme() == Theme::dark ? QStringLiteral("Switch to light theme") : QStringLiteral("Switch to dark theme"));
    // A new window (a restart) starts in the stored theme.
    window.reset();
    // The theme belongs to the process and outlives the window. Putting the old one back makes the
    // last check depend on the new window reading the stored choice.
    applyTheme(before);
    auto again = makeWindow();
    QCOMPARE(currentTheme(), stored == "dark" ? Theme::dark : Theme::light);
  }

  void pastedTextShowsTheResultAndCopies() {
    auto window = makeWindow();
    find<QPushButton>(window.get(), "pasteToggle")->click();
    auto* paste = find<QPlainTextEdit>(window.get(), "pasteText");
    QVERIFY(paste->isVisible());
    // Nothing has been typed yet, so there is no text to use and the button is off.
    QVERIFY(!find<QPushButton>(window.get(), "pasteUse")->isEnabled());
    paste->setPlainText(QStringLiteral("Il contratto scade il 31 dicembre."));
    find<QPushButton>(window.get(), "pasteUse")->click();
    // An enabled copy button serves throughout these tests as the sign that a result is ready.
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QCOMPARE(find<QPlainTextEdit>(window.get(), "resultEditor")->toPlainText(),
             QStringLiteral("Il contratto scade il 31 dicembre."));
    QVERIFY(find<QLabel>(window.get(), "fileMeta")->text().endsWith(QStringLiteral("ready")));
    // Two figures are accepted, and the text after them is left open.
    QVERIFY(find<QLabel>(window.get(), "summary")->text().startsWith(QStringLiteral("12.5% less for AI")) ||
            find<QLabel>(window.get(), "summary")->text().startsWith(QStringLiteral("40% less for AI")));
    find<QPushButton>(window.get(), "copyText")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Il contratto scade il 31 dicembre."));
    QCOMPARE(find<QLabel>(window.get(), "actionStatus")->text(),
             QStringLiteral("Text copied. Check the destination before sharing."));
    find<QPushButton>(window.get(), "sendClaude")->click();
    // value(0) gives an empty URL when nothing was opened, so the comparison fails cleanly instead
    // of reading past the end of the list.
    QCOMPARE(openedUrls_.value(0), QUrl(QStringLiteral("https://claude.ai/new")));
  }

  void theResultShowsTokenFiguresAndTheSplitSaysHowManyParts() {
    auto window = makeWindow();
    // 12,000 times five characters make 60,000 characters, enough for the first split size to give
    // two parts below.
    window->prepareScreen()->controller().loadText(QStringLiteral("word ").repeated(12000));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    // Both pairs show the same saving: 90 to 54 is 36 less and 100 to 60 is 40 less, 40% in each
    // case.
    QCOMPARE(find<QLabel>(window.get(), "tokenFigures")->text(),
             QStringLiteral("Tokens before → after: ChatGPT 90 → 54 · Claude 100 → 60"));
    QVERIFY(find<QWidget>(window.get(), "tile-1")->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    QVERIFY(!find<QLabel>(window.get(), "partsMade")->isVisible());

    auto* split = find<QComboBox>(window.get(), "splitSelect");
    split->setCurrentIndex(1);
    // Setting the index in code does not emit activated(), which Qt keeps for choices made by the
    // user. The test emits it to act as the user; the other tests of the mode and split boxes do
    // the same.
    emit split->activated(1);
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QCOMPARE(find<QLabel>(window.get(), "partsMade")->text(), QStringLiteral("makes 2 parts"));
    // Each part's tile carries its own count (the fake counts characters).
    for (const char* tile : {"tile-1", "tile-2"}) {
      QStringList texts;
      // The texts of all labels in the tile are joined, so the check does not depend on which
      // label holds the count, and a failure prints all of them.
      for (QLabel* label : find<QWidget>(window.get(), tile)->findChildren<QLabel*>()) texts << label->text();
      QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral(" tokens · ")), qPrintable(texts.join('|')));
    }
  }

  void sendSaysWhereTheTextIsAndWhenNoBrowserOpened_data() {
    QTest::addColumn<bool>("browserOpens");
    QTest::addColumn<QString>("expected");
    QTest::newRow("browser") << true
                             << "Text copied to the clipboard. Claude is opening in your browser: paste it into a new "
                                "chat (Ctrl+V).";
    QTest::newRow("no browser") << false
                                << "Text copied to the clipboard. No browser could be opened: open "
                                   "https://claude.ai/new and paste the text into a new Claude chat (Ctrl+V).";
  }
  void sendSaysWhereTheTextIsAndWhenNoBrowserOpened() {
    QFETCH(bool, browserOpens);
    QFETCH(QString, expected);
    // Takes the place of the opener from initTestCase() and reports the outcome of the row, so the
    // failing case needs no system without a browser.
    platform::setUrlOpener([this, browserOpens](const QUrl& url) {
      openedUrls_ << url;
      return browserOpens;
    });
    auto window = makeWindow();
    window->prepareScreen()->controller().loadText(QStringLiteral("Il contratto scade."));
    QTRY_VERIFY(find<QPushButton>(window.get(), "sendClaude")->isEnabled());
    find<QPushButton>(window.get(), "sendClaude")->click();
    // The usual opener goes back right after the click and before the comparisons: a failed
    // QCOMPARE leaves the function at once and would otherwise keep this row's answer for later
    // tests.
    platform::setUrlOpener([this](const QUrl& url) {
      openedUrls_ << url;
      return true;
    });
    // The text is on the clipboard in both rows. When no browser opens, the message sends the user
    // there to paste it by hand.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Il contratto scade."));
    QLabel* status = find<QLabel>(window.get(), "actionStatus");
    QCOMPARE(status->text(), expected);
    // Shown right under the buttons, inside the visible part of the section.
    QTRY_VERIFY(status->visibleRegion().boundingRect().height() >= status->fontMetrics().height());
  }

  void shortcutsWorkAndAreNamedInTooltips() {
    auto window = makeWindow();
    // Shortcuts and focus work only in the active window, so the keys must wait until it is.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(find<QPushButton>(window.get(), "copyText")->toolTip(), QStringLiteral("Copy text (Ctrl+Shift+C)"));
    QCOMPARE(find<QPushButton>(window.get(), "download")->toolTip(), QStringLiteral("Save the result (Ctrl+S)"));
    QCOMPARE(find<QWidget>(window.get(), "dropZone")->toolTip(), QStringLiteral("Open a file (Ctrl+O)"));

    // Ctrl+V with no text field focused takes the clipboard as the document.
    find<QToolButton>(window.get(), "nav-riduci")->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Testo dagli appunti."));
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QCOMPARE(find<QPlainTextEdit>(window.get(), "resultEditor")->toPlainText(), QStringLiteral("Testo dagli appunti."));

    // Overwrites the clipboard first. It already held the expected text from the paste, so without
    // this the next check would pass even if the shortcut did nothing.
    QApplication::clipboard()->setText(QStringLiteral("other"));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Testo dagli appunti."));

    const QString target = folder_.filePath(QStringLiteral("shortcut.md"));
    dialogs::setNextSaveFile(target);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    // Checked with no wait: the file must exist by the time the key press has been handled.
    QVERIFY(QFile::exists(target));

    // Ctrl+O from another section opens the chooser of the Reduce section.
    window->showSection(QStringLiteral("altro"));
    // The file is written and queued as the dialog's answer before the shortcut opens the chooser.
    dialogs::setNextOpenFiles({writeFile(QStringLiteral("next.txt"), "Un altro documento.")});
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(window->currentSection(), QStringLiteral("riduci"));
    QTRY_COMPARE(find<QPlainTextEdit>(window.get(), "resultEditor")->toPlainText(), QStringLiteral("Un altro documento."));
  }

  void tabFollowsTheVisualOrder() {
    auto window = makeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // A result must be loaded first, because disabled and hidden widgets are left out of the Tab
    // order.
    window->prepareScreen()->controller().loadText(QStringLiteral("Il contratto scade."));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    // Just the landmarks are listed. Other widgets may take the focus between them without failing
    // the test, as long as these come in this order.
    const QStringList expected{"protectSwitch", "reduceSwitch", "format-md",   "modeSelect", "splitSelect",
                               "copyText",      "download",     "sendChatGPT", "sendClaude", "newFile",
                               "tile-1",        "receipt"};
    find<QWidget>(window.get(), "protectSwitch")->setFocus();
    QStringList visited;
    // The walk ends at the receipt, the last landmark. The bound of 80 steps stops it if the focus
    // goes in circles without getting there.
    for (int step = 0; step < 80 && !visited.contains(QStringLiteral("receipt")); ++step) {
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(focused && focused->isVisible(), "the focus went to a widget that is not shown");
      // A name is noted at its first visit, so coming back to a widget does not change the order.
      if (!visited.contains(focused->objectName())) visited << focused->objectName();
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    QStringList order;
    for (const QString& name : visited) {
      if (expected.contains(name)) order << name;
    }
    // Comparing the full list also catches a landmark that Tab never reached, which would leave
    // the list shorter.
    QCOMPARE(order, expected);
  }

  void eachModeSaysWhatItDoes() {
    auto window = makeWindow(Language::it);
    window->prepareScreen()->controller().loadText(QStringLiteral("Un documento."));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    auto* mode = find<QComboBox>(window.get(), "modeSelect");
    QStringList hints;
    for (int i = 0; i < mode->count(); ++i) {
      // Focus is set again in each round, so the check at the end of the round is about this
      // change of mode and not an earlier one.
      mode->setFocus();
      mode->setCurrentIndex(i);
      emit mode->activated(i);
      // The hint is read before the rebuild has finished, so it must follow the choice and not the
      // result.
      hints << find<QLabel>(window.get(), "modeHint")->text();
      // The choice keeps the keyboard focus where it was.
      QTRY_VERIFY(!window->prepareScreen()->controller().busy());
      QVERIFY(mode->hasFocus());
    }
    // removeDuplicates() returns how many items it took out, so 0 means that no two modes share a
    // hint.
    QCOMPARE(hints.removeDuplicates(), 0);
    // Index 1 is the mode "fedele", as aRebuildAsksBeforeDiscardingEditsOfTheResult confirms.
    QVERIFY(hints.value(1).startsWith(QStringLiteral("Non toglie contenuto")));
  }

  void aRebuildAsksBeforeDiscardingEditsOfTheResult() {
    auto window = makeWindow();
    desktop::DocumentController& controller = window->prepareScreen()->controller();
    controller.loadText(QStringLiteral("Il contratto scade."));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    auto* editor = find<QPlainTextEdit>(window.get(), "resultEditor");
    // The note is typed with key events at the end of the text, as a user would do it. The edit
    // reaches the controller later, hence the wait before the mode is touched.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" Nota mia."));
    QTRY_VERIFY(controller.hasEditedText());
    auto* mode = find<QComboBox>(window.get(), "modeSelect");

    dialogs::setNextAnswer(false);  // keep the edits: nothing changes
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // After a refusal the controller and the box must agree again: the box was already moved to
    // index 1 by the choice and has to go back to 0.
    QCOMPARE(controller.mode(), QStringLiteral("snella"));
    QCOMPARE(mode->currentIndex(), 0);
    QVERIFY(editor->toPlainText().endsWith(QStringLiteral("Nota mia.")));

    dialogs::setNextAnswer(true);  // build again from the document
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // The new mode holds at once, while the text follows with the rebuild and is compared after
    // the wait.
    QCOMPARE(controller.mode(), QStringLiteral("fedele"));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QCOMPARE(editor->toPlainText(), QStringLiteral("Il contratto scade."));
  }

  // Builds its own options because makeWindow() installs the fake engine. Here the file is read,
  // processed and saved by the program's own pipeline.
  void aTextFileGoesThroughTheRealPipelineAndIsSaved() {
    FrameOptions options;
    options.language = Language::it;
    options.engine = desktop::pipelineEngine;
    MainWindow window(std::move(options), *preferences_);
    window.show();
    const QString path = writeFile(QStringLiteral("lettera.txt"), "Gentile cliente,\n\nla pratica è chiusa.\n");
    window.prepareScreen()->openPaths({path});
    // The real pipeline gets 20 seconds instead of the 5 that QTRY_VERIFY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(&window, "download")->isEnabled(), 20000);
    QVERIFY(find<QPlainTextEdit>(&window, "resultEditor")->toPlainText().contains(QStringLiteral("la pratica è chiusa.")));
    // A layout shows a widget added to a visible parent on the next turn of the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(&window, "tile-1")->isVisible(), 5000);
    const QString target = folder_.filePath(QStringLiteral("saved.md"));
    dialogs::setNextSaveFile(target);
    find<QPushButton>(&window, "download")->click();
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("la pratica è chiusa.")));
  }

  void ingestionFailuresShowTheirMessageAndHideTheSettings() {
    FrameOptions options;
    options.language = Language::en;
    options.engine = desktop::pipelineEngine;
    MainWindow window(std::move(options), *preferences_);
    window.show();
    // The space after \xe0 matters: a hex escape takes in all the hex digits that follow, and the
    // b of "binary" is one.
    window.prepareScreen()->openPaths({writeFile(QStringLiteral("sheet.xls"), "\xd0\xcf\x11\xe0 binary")});
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>(&window, "alert")->isVisible(), 20000);
    QCOMPARE(find<QLabel>(&window, "alert")->text(),
             QStringLiteral("Unsupported format. Accepted formats: PDF, DOCX, TXT, MD."));
    // Settings have no use without a document, so they must be hidden and not merely disabled.
    QVERIFY(!find<QWidget>(&window, "settings")->isVisible());
    QVERIFY(find<QLabel>(&window, "fileMeta")->text().endsWith(QStringLiteral("cannot be processed")));
  }

  void foldersAreRefusedWithAClearMessage() {
    auto window = makeWindow();
    // The test's own temporary folder serves as the folder that is dropped.
    window->prepareScreen()->openPaths({folder_.path()});
    // The refusal is immediate and goes to the status line. No file is held afterwards, so no
    // failed document is left behind.
    QCOMPARE(find<QLabel>(window.get(), "statusLine")->text(),
             QStringLiteral("A folder cannot be loaded: choose or drop the files inside it."));
    QVERIFY(!window->prepareScreen()->controller().hasFile());
  }

  void cancelDuringRecognitionStopsAtOnce() {
    // Set before the window loads the file. Four pages of 5,000 ms would take 20 seconds, so the
    // recognition is surely still running when it is cancelled.
    engineState_->ocrPages = 4;
    engineState_->totalPages = 4;
    engineState_->ocrPageMs = 5000;
    auto window = makeWindow();
    window->prepareScreen()->openPaths({writeFile(QStringLiteral("scan.pdf"), "%PDF-1.7 scanned")});
    QTRY_VERIFY(find<QFrame>(window.get(), "ocrBox")->isVisible());
    QCOMPARE(find<QLabel>(window.get(), "ocrTitle")->text(),
             QStringLiteral("Scanned PDF: recognising the text on your computer…"));
    // The rest of the line is left open; just the page and the total are fixed by the state above.
    QVERIFY(find<QLabel>(window.get(), "ocrLine")->text().startsWith(QStringLiteral("Page 1 of 4 · ")));
    find<QPushButton>(window.get(), "ocrCancel")->click();
    // The window answers the click at once, without waiting for the engine, which is checked
    // separately below.
    QVERIFY(!find<QFrame>(window.get(), "ocrBox")->isVisible());
    QCOMPARE(find<QLabel>(window.get(), "alert")->text(), QStringLiteral("Recognition cancelled."));
    // Asked for, so shown as information, with a button that loads the file again.
    QCOMPARE(find<QLabel>(window.get(), "alert")->property("role").toString(), QStringLiteral("info"));
    // The limit of 2 seconds is shorter than the 5 seconds one page takes, so the engine has to
    // stop within a page and not at its end.
    QTRY_VERIFY_WITH_TIMEOUT(engineState_->analysisStopped.load(), 2000);
    QPushButton* retry = find<QPushButton>(window.get(), "retryLoad");
    QVERIFY(retry->isVisible());
    retry->click();
    QTRY_VERIFY(find<QFrame>(window.get(), "ocrBox")->isVisible());
    QVERIFY(!retry->isVisible());
    // The retry started a new recognition. Cancelling it keeps the window from being destroyed in
    // the middle of four slow pages.
    find<QPushButton>(window.get(), "ocrCancel")->click();
  }

  void aLoadedDocumentSurvivesAVisitToAnotherSection() {
    auto window = makeWindow();
    // 400 lines make the section taller than the window, so that there is a position to lose.
    window->prepareScreen()->controller().loadText(QString(QStringLiteral("line\n")).repeated(400));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QScrollBar* scroll = find<QScrollArea>(window.get(), "panel-riduci")->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    // The middle differs from both ends, so a jump to the top or to the bottom on the way back
    // would show.
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();
    find<QToolButton>(window.get(), "nav-altro")->click();
    find<QToolButton>(window.get(), "nav-riduci")->click();
    QCOMPARE(scroll->value(), position);
    QVERIFY(window->prepareScreen()->controller().hasResult());
  }

  void clearEverythingAsksThenClearsStoreAndSections() {
    auto window = makeWindow();
    // Clicking the theme button stores a theme, and the next line stores a dictionary. Together
    // with the document they give the clearing something to remove in the store and in the
    // sections.
    find<QPushButton>(window.get(), "themeSwitch")->click();
    settings_->setValue(QLatin1String(desktop::kDictionaryKey), QStringLiteral("{}"));
    window->prepareScreen()->controller().loadText(QStringLiteral("a document"));
    QTRY_VERIFY(window->prepareScreen()->controller().hasResult());

    dialogs::setNextAnswer(false);
    window->showSection(QStringLiteral("altro"));
    find<QPushButton>(window.get(), "clearAll")->click();
    // The generation counts how often the sections were built afresh. It stays at 0 after a
    // refusal, and theme and document are still there.
    QCOMPARE(window->generation(), 0);
    QVERIFY(preferences_->read().theme.has_value());
    QVERIFY(window->prepareScreen()->controller().hasResult());

    dialogs::setNextAnswer(true);
    find<QPushButton>(window.get(), "clearAll")->click();
    QCOMPARE(window->generation(), 1);
    QCOMPARE(window->currentSection(), QStringLiteral("riduci"));
    QVERIFY(!preferences_->read().theme.has_value());
    QVERIFY(!settings_->contains(QLatin1String(desktop::kDictionaryKey)));
    QVERIFY(!window->prepareScreen()->controller().hasFile());
    // With the stored theme gone the window must return to the theme that applies when there is no
    // preference, without a restart.
    QCOMPARE(currentTheme(), effectiveTheme(std::nullopt));
    QCOMPARE(find<QLabel>(window.get(), "feedback")->text(), QStringLiteral("Everything cleared from Tarvela."));
    // The sections built afresh are the ones a change of language reaches.
    window->setLanguage(Language::it);
    QCOMPARE(find<QLabel>(window.get(), "feedback")->text(), QStringLiteral("Tutto cancellato da Tarvela."));
    QCOMPARE(window->prepareScreen()->findChild<QLabel*>(QStringLiteral("prepareTitle"))->text(), QStringLiteral("Riduci"));
  }

  void leavingAsksOnlyWhileAnUnsavedMapExists() {
    auto window = makeWindow();
    // close() returns whether the window accepted to close. No answer is queued here, because no
    // question is expected.
    QVERIFY(window->close());  // nothing to lose: no question
    window->show();
    // The map is registered directly in the session, so the guard is tested without processing a
    // document. Its three entries match the count passed last.
    window->session().registerProtectedOutput(mapWithEntries(3), QStringLiteral("contratto.tarvela.md"), 3);
    dialogs::setNextAnswer(false);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    // Saving the map is enough to lift the guard: it stays in the session, but closing no longer
    // asks.
    window->session().mapSaved();
    QVERIFY(window->close());
  }

  void theLanguageChangesInPlaceAndNothingIsLost() {
    // Must be set before the document is loaded. The two people let one value be freed while the
    // other stays protected.
    engineState_->detected = {{u"Mario Rossi", "PERSONA"}, {u"Anna Verdi", "PERSONA"}};
    auto window = makeWindow();
    desktop::DocumentController& controller = window->prepareScreen()->controller();
    // 3,000 times five characters put 15,000 characters before the two names, so the document is
    // long and the names stand at its end.
    controller.loadText(QStringLiteral("word ").repeated(3000) + QStringLiteral("Mario Rossi e Anna Verdi firmano."));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    // The user's work: a mode and a format, a value left in clear, an edit,
    // a copy (its outcome on screen) and a reply on the Restore section.
    auto* mode = find<QComboBox>(window.get(), "modeSelect");
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    find<QAbstractButton>(window.get(), "format-txt")->click();
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    auto* editor = find<QPlainTextEdit>(window.get(), "resultEditor");
    // Frees one name and passes the text now in the editor along with it. The first name stays
    // protected as [PERSONA_1], which the snapshot checks below.
    controller.toggleValue(QStringLiteral("Anna Verdi"), editor->toPlainText());
    QTRY_VERIFY(editor->toPlainText().contains(QStringLiteral("Anna Verdi")) &&
                find<QPushButton>(window.get(), "copyText")->isEnabled());
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" Nota mia."));
    QTRY_VERIFY(controller.hasEditedText());
    // The copy waits until the edit has settled, otherwise the button would still be off and the
    // click would do nothing.
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    find<QPushButton>(window.get(), "copyText")->click();
    find<QPlainTextEdit>(window.get(), "replyEdit")->setPlainText(QStringLiteral("Risposta per [PERSONA_1]."));
    QScrollBar* reduceView = find<QScrollArea>(window.get(), "panel-riduci")->verticalScrollBar();
    QTRY_VERIFY(reduceView->maximum() > 0);
    QCoreApplication::processEvents();  // the copy's outcome has been brought into view
    reduceView->setValue(0);
    find<QToolButton>(window.get(), "nav-altro")->click();
    // The map and the number of builds are noted before the switch. The same pointer and the same
    // count afterwards show that the work was kept, not made again with an equal result.
    const desktop::SessionMapPtr map = window->session().map();
    const int builds = engineState_->builds.load();
    const Snapshot english = snapshot(window.get());
    // These checks make sure the starting point holds all the user's work. Without them, comparing
    // two equally empty snapshots would prove nothing.
    QVERIFY(english.result.contains(QStringLiteral("[PERSONA_1]")));
    QVERIFY(english.result.contains(QStringLiteral("Anna Verdi")));
    QVERIFY(english.result.endsWith(QStringLiteral("Nota mia.")));
    QCOMPARE(english.actionStatus, QStringLiteral("Text copied. Check the destination before sharing."));

    find<QPushButton>(window.get(), "languageSwitch")->click();
    // Taken with no turn of the event loop after the click, so the texts must change during the
    // click itself.
    const Snapshot italian = snapshot(window.get());
    // The same window, the same work: no rebuild, no lost edit or setting.
    QCOMPARE(window->language(), Language::it);
    QCOMPARE(engineState_->builds.load(), builds);
    QCOMPARE(window->session().map(), map);
    QVERIFY(controller.hasEditedText());
    QCOMPARE(italian.result, english.result);
    // Choices are compared by identifier, which the language must not touch. Their visible names
    // are compared further down.
    QCOMPARE(italian.mode, QStringLiteral("fedele"));
    QCOMPARE(italian.format, QStringLiteral("txt"));
    QCOMPARE(italian.protectOn, true);
    QCOMPARE(italian.section, QStringLiteral("altro"));
    QCOMPARE(italian.reply, english.reply);
    QCoreApplication::processEvents();
    QCOMPARE(reduceView->value(), 0);  // the messages are translated where they stand
    // Every kind of text in Italian.
    QCOMPARE(italian.reduceTab, QStringLiteral("Riduci"));
    QCOMPARE(italian.protect, QStringLiteral("Proteggi"));
    QCOMPARE(italian.modeName, QStringLiteral("Fedele"));
    QCOMPARE(italian.formatName, QStringLiteral("Testo"));
    QCOMPARE(italian.splitName, QStringLiteral("Nessuna divisione"));
    QCOMPARE(italian.copyButton, QStringLiteral("Copia testo"));
    QVERIFY(italian.fileMeta.endsWith(QStringLiteral(" · pronto")));
    // Only the words are translated; the figures after them come from the build and are compared
    // on the way back to English.
    QVERIFY2(italian.tokenFigures.startsWith(QStringLiteral("Token prima → dopo: ChatGPT ")), qPrintable(italian.tokenFigures));
    QCOMPARE(italian.actionStatus, QStringLiteral("Testo copiato. Verifica la destinazione prima di condividere."));
    QCOMPARE(italian.restoreButton, QStringLiteral("Ripristina"));
    QCOMPARE(italian.replyName, QStringLiteral("Risposta dell'AI"));
    QCOMPARE(italian.otherLanguage, QStringLiteral("EN"));
    QCOMPARE(find<QLabel>(window.get(), "languageCurrent")->text(), QStringLiteral("IT"));
    // The stem "dat" fits both "dato" and "dati", so the check holds for one value or several.
    QVERIFY(find<QLabel>(window.get(), "summary")->text().contains(QStringLiteral("dat")));

    // And back: English again, still the same work.
    find<QPushButton>(window.get(), "languageSwitch")->click();
    const Snapshot again = snapshot(window.get());
    QCOMPARE(window->language(), Language::en);
    QCOMPARE(engineState_->builds.load(), builds);
    QCOMPARE(again.result, english.result);
    // Going back must give the very texts of the first snapshot, figures included, which also
    // shows that no part of them was rounded or lost on the way.
    QCOMPARE(again.modeName, english.modeName);
    QCOMPARE(again.formatName, english.formatName);
    QCOMPARE(again.fileMeta, english.fileMeta);
    QCOMPARE(again.tokenFigures, english.tokenFigures);
    QCOMPARE(again.actionStatus, english.actionStatus);
    QCOMPARE(again.reduceTab, english.reduceTab);
    QCOMPARE(again.restoreButton, english.restoreButton);
    // The button names the language a click leads to: "EN" while the window is in Italian, "IT"
    // while it is in English.
    QCOMPARE(again.otherLanguage, QStringLiteral("IT"));
  }

  void aChangeOfModeKeepsTheViewAndTheFocus() {
    auto window = makeWindow();
    desktop::DocumentController& controller = window->prepareScreen()->controller();
    // "slow": the analysis of the new mode takes long enough for the window
    // to be laid out meanwhile.
    controller.loadText(QStringLiteral("slow\n") + QString(QStringLiteral("a line of the contract\n")).repeated(600));
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QScrollBar* section = find<QScrollArea>(window.get(), "panel-riduci")->verticalScrollBar();
    QScrollBar* result = find<QPlainTextEdit>(window.get(), "resultEditor")->verticalScrollBar();
    // Both scroll bars need room to move before a position can be set; they get it once the layout
    // has run.
    QTRY_VERIFY(section->maximum() > 0 && result->maximum() > 0);
    // One third here and one half in the result: both positions are away from the top, so a reset
    // to 0 would be noticed.
    section->setValue(section->maximum() / 3);
    result->setValue(result->maximum() / 2);
    const int sectionAt = section->value();
    const int resultAt = result->value();
    const int builds = engineState_->builds.load();
    auto* mode = find<QComboBox>(window.get(), "modeSelect");
    mode->setFocus();
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // The counter is awaited first. The copy button was already enabled by the old result, so
    // waiting for it alone could end before the new mode was built.
    QTRY_VERIFY(engineState_->builds.load() > builds);
    QTRY_VERIFY(find<QPushButton>(window.get(), "copyText")->isEnabled());
    QCOMPARE(controller.mode(), QStringLiteral("fedele"));
    QCOMPARE(section->value(), sectionAt);
    QCOMPARE(result->value(), resultAt);
    QVERIFY(mode->hasFocus());
  }

  void qtsOwnButtonsFollowTheLanguage() {
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own button texts come from a separate translation file that may not be installed, so
    // the test is skipped in that case and does not fail.
    if (!QFileInfo::exists(translations + QStringLiteral("/qtbase_it.qm"))) {
      QSKIP("Qt's Italian translations (qt6-translations-l10n) are not installed");
    }
    auto window = makeWindow(Language::en, QStringLiteral("altro"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    find<QPushButton>(window.get(), "languageSwitch")->click();
    // A new box is built after each switch, so its text comes from the translation in force at
    // that time.
    QDialogButtonBox italian(QDialogButtonBox::Cancel);
    QCOMPARE(italian.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    find<QPushButton>(window.get(), "languageSwitch")->click();
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
  }

  void contactRequestIsDeliveredToTheService() {
    // Declared before the window so that it is destroyed after it: the dialog never outlives the
    // service it talks to.
    LocalHttpServer server;
    auto window = makeWindow(Language::en, QStringLiteral("altro"), server.url());
    find<QPushButton>(window.get(), "contact")->click();
    auto* dialog = window->findChild<ContactDialog*>();
    QVERIFY(dialog);
    auto* send = find<QPushButton>(dialog, "contactSend");
    find<QLineEdit>(dialog, "contactEmail")->setText(QStringLiteral("avv.rossi@example.it"));
    find<QPlainTextEdit>(dialog, "contactMessage")->setPlainText(QStringLiteral("short"));
    // With the address and the consent in place, the length of the message is the one thing that
    // can hold the button back.
    find<QCheckBox>(dialog, "contactPrivacy")->setChecked(true);
    QVERIFY(!send->isEnabled());  // 5 characters are too few
    find<QPlainTextEdit>(dialog, "contactMessage")->setPlainText(QStringLiteral("Una domanda sul programma."));
    QVERIFY(send->isEnabled());

    // A failing service: the alert shows and the text stays.
    server.reply(500, "{}");
    send->click();
    send->click();  // ignored while sending
    QTRY_VERIFY(find<QLabel>(dialog, "contactAlert")->isVisible());
    // Two clicks made one request. A second one would mean that the message could be delivered
    // twice.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(find<QLabel>(dialog, "contactAlert")->text(), QStringLiteral("Delivery unconfirmed. Retry."));

    // The retry repeats the id and is confirmed.
    server.reply(200, R"({"ok":true,"id":"3f2b8c1e-9a4d-4e7b-8c2a-1d2e3f4a5b6c"})");
    send->click();
    // The test and the server share a thread, so this wait also runs the server that has to
    // answer.
    QTRY_VERIFY(find<QLabel>(dialog, "contactReceived")->isVisible());
    QCOMPARE(server.requests().size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(server.requests()[0]).object();
    const QJsonObject second = QJsonDocument::fromJson(server.requests()[1]).object();
    // Both bodies carry the same id, so a service that had stored the first attempt can recognise
    // the second as the same message.
    QCOMPARE(second.value("id"), first.value("id"));
    QCOMPARE(second.value("email").toString(), QStringLiteral("avv.rossi@example.it"));
    QCOMPARE(second.value("kind").toString(), QStringLiteral("contact"));
    QCOMPARE(second.value("lang").toString(), QStringLiteral("en"));
    dialog->close();
  }

  void recommendCopiesTheShareTextAndOpensTheDialog() {
    auto window = makeWindow(Language::it, QStringLiteral("altro"));
    find<QPushButton>(window.get(), "recommend")->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Uso Tarvela per proteggere i dati prima di incollarli in ChatGPT o Claude — sul mio "
                            "computer, gratis per iniziare. https://tarvela.app/it/?ref=condivisione"));
    QCOMPARE(find<QLabel>(window.get(), "feedback")->text(), QStringLiteral("Link copiato"));
    auto* dialog = window->findChild<ContactDialog*>();
    QVERIFY(dialog);
    // The dialog opens with a message already begun; just its start is fixed, so the text after it
    // may change.
    QVERIFY(find<QPlainTextEdit>(dialog, "contactMessage")->toPlainText().startsWith(QStringLiteral("Consiglio Tarvela.")));
    dialog->close();
  }
};

// Supplies main() with the QApplication the widgets need and runs the private slots in the order
// they are declared.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
