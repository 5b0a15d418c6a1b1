// The "Add names" box driven through its real widgets on the offscreen
// platform: subject proposals confirmed one by one until every variant
// stands for one Placeholder, the additional entries applied to the
// document, and a saved dictionary that survives a restart, is used again,
// deleted, cleared from the More tab, and reported when the store fails.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/platform.h"
#include "ui/prepare_screen.h"

using namespace tarvela;
using namespace tarvela::ui;
using desktop::testing::FakeEngineState;

namespace {

// Holds four spellings that can stand for Mario Rossi: "Rossi Mario", "Mario Rossi", "M. Rossi"
// and a lone "Rossi". "Anna Rossi" makes the lone one ambiguous. The tests check exact counts,
// offsets and endings of this text, so a change here means changing those too.
const QString kLetter = QStringLiteral(
    "Il sig. Rossi Mario firma. Poi Mario Rossi paga, M. Rossi conferma e Anna Rossi approva. Rossi parte. "
    "Progetto Aurora.");

}  // namespace

// Qt Test runs the private slots as test functions in the order they are declared, so the helpers
// stay in the plain private section. A test opens the window through openWindow(), finds widgets
// by object name and reads the outcome from the widgets, the store or the engine state.
class NamesBoxTest : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, so the folder is shared by all tests and init() has to
  // remove the settings file in between.
  QTemporaryDir folder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<desktop::PreferencesStore> preferences_;
  std::shared_ptr<FakeEngineState> engineState_;
  // Declared last so that it is destroyed first: the window is built on preferences_, which is
  // built on settings_, whose file lies in folder_. Keep this order when adding members.
  std::unique_ptr<MainWindow> window_;

  // The window with the names box open; the box is part of the settings,
  // shown once a document is loaded.
  void openWindow(bool withDocument = true) {
    // English is set explicitly because the tests compare whole English texts.
    FrameOptions options;
    options.language = Language::en;
    auto state = engineState_;
    // The lambda holds its own shared pointer, so the engine and the test work on one state
    // object: the test sets delays and reads counters in it while the window runs.
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    window_ = std::make_unique<MainWindow>(std::move(options), *preferences_);
    window_->show();
    find<QPushButton>("addNames")->click();
    if (withDocument) {
      // Loading only starts the work, so the helper waits until outputs are enabled and the
      // controller is idle. Callers can then read the result at once.
      controller().loadText(kLetter);
      QVERIFY(QTest::qWaitFor([this] { return ready(); }, 5000));
    }
  }

  template <typename T>
  T* find(const QString& name) {
    // A widget matches only if both the object name and the type T fit; otherwise the name is
    // logged and null returned. Checks that poll for a button still to appear call findChild
    // directly, which avoids a warning on every poll.
    T* widget = window_->findChild<T*>(name);
    if (!widget) qWarning("missing widget %s", qPrintable(name));
    return widget;
  }
  desktop::DocumentController& controller() { return window_->prepareScreen()->controller(); }
  QString resultText() { return find<QPlainTextEdit>(QStringLiteral("resultEditor"))->toPlainText(); }
  bool ready() { return controller().outputsEnabled() && !controller().busy(); }
  QString message() {
    QLabel* label = find<QLabel>(QStringLiteral("dictionaryMessage"));
    // isVisible() is also false when a parent is hidden, so a message counts only while the names
    // box is really on screen. A hidden label reads as an empty string, whatever text it still
    // holds.
    return label->isVisible() ? label->text() : QString();
  }
  QStringList selectorItems() {
    QStringList items;
    auto* selector = find<QComboBox>(QStringLiteral("dictionarySelector"));
    for (int i = 0; i < selector->count(); ++i) items << selector->itemText(i);
    return items;
  }
  void select(const QString& text) {
    auto* selector = find<QComboBox>(QStringLiteral("dictionarySelector"));
    selector->setCurrentIndex(selector->findText(text));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the signal
    // is sent by hand to act like a click on the item.
    emit selector->activated(selector->currentIndex());
  }

 private slots:
  void initTestCase() {
    // One fixed style keeps the widgets independent of the desktop the tests run on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Reports success without opening anything, so a link can't start a browser during the run.
    platform::setUrlOpener([](const QUrl&) { return true; });
  }

  void init() {
    // Removing the file before QSettings is created gives each test an empty store, whatever the
    // one before it saved.
    QFile::remove(folder_.filePath(QStringLiteral("settings.ini")));
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
    engineState_ = std::make_shared<FakeEngineState>();
  }

  // The window goes before init() replaces the store and settings it was built on.
  void cleanup() { window_.reset(); }

  void confirmingEveryProposedVariantGivesThemOnePlaceholder() {
    openWindow();
    find<QPlainTextEdit>(QStringLiteral("subjectsText"))->setPlainText(QStringLiteral("Mario Rossi\nAnna Rossi"));
    // Proposals appear some time after the typing, so the test polls for the first button. Names
    // follow confirm-subject-variant, both counted from 1.
    QTRY_VERIFY(window_->findChild<QPushButton*>(QStringLiteral("confirm-1-1")) != nullptr);
    // The four are "Rossi Mario", "Mario Rossi", "M. Rossi" and the lone "Rossi"; the "Rossi"
    // inside "Anna Rossi" is not counted.
    QCOMPARE(find<QWidget>(QStringLiteral("subject-1"))->findChild<QLabel*>(QStringLiteral("subjectHeading"))->text(),
             QStringLiteral("Mario Rossi — 4 occurrences"));
    // "Rossi" alone belongs to both subjects: it cannot be confirmed.
    QPushButton* shared = find<QPushButton>(QStringLiteral("confirm-1-4"));
    QCOMPARE(shared->text(), QStringLiteral("Confirm variant: Rossi (1)"));
    QVERIFY(!shared->isEnabled());
    QVERIFY(shared->parentWidget()->findChild<QLabel*>(QStringLiteral("ambiguousVariant")));

    // Variants 1 to 3 belong to Mario alone; the fourth is the shared one checked above. Each
    // click starts new processing, so the loop waits for it to finish before confirming the next,
    // and looks the button up again instead of relying on the old pointer.
    for (int v = 1; v <= 3; ++v) {
      QPushButton* button = find<QPushButton>(QStringLiteral("confirm-1-%1").arg(v));
      QVERIFY(button->isEnabled());
      button->click();
      QTRY_VERIFY(ready());
      QTRY_VERIFY(!find<QPushButton>(QStringLiteral("confirm-1-%1").arg(v))->isEnabled());  // confirmed
    }
    // "Il sig. " takes 8 characters, so the first name starts at offset 8. A placeholder with a
    // one-digit number, such as [PERSONA_1], is 11 characters long.
    const QString placeholder = resultText().mid(8, 11);
    QVERIFY(placeholder.startsWith(QStringLiteral("[PERSONA_")));
    // arg() fills every %1 with the same text, so this passes only if all three variants share one
    // placeholder. Anna Rossi and the lone "Rossi" must stay as written.
    QCOMPARE(resultText(), QStringLiteral("Il sig. %1 firma. Poi %1 paga, %1 conferma e Anna Rossi approva. Rossi "
                                          "parte. Progetto Aurora.")
                               .arg(placeholder));
    // The confirmed name is offered for saving.
    QTRY_COMPARE(find<QLabel>(QStringLiteral("confirmedNames"))->text(), QStringLiteral("Mario Rossi"));
  }

  void theBoxChangesLanguageKeepingWhatWasTypedAndProposed() {
    openWindow();
    find<QPlainTextEdit>(QStringLiteral("subjectsText"))->setPlainText(QStringLiteral("Mario Rossi\nAnna Rossi"));
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora"));
    find<QLineEdit>(QStringLiteral("dictionaryName"))->setText(QStringLiteral("Pratica"));
    // Waits for the fourth variant of the first subject, the ambiguous one, whose texts are
    // compared after the language change.
    QTRY_VERIFY(window_->findChild<QPushButton*>(QStringLiteral("confirm-1-4")) != nullptr);
    find<QPushButton>(QStringLiteral("saveDictionary"))->click();
    QCOMPARE(message(), QStringLiteral("Dictionary saved on this computer."));
    // The pointer is kept to show later that the button was retranslated in place and not built
    // anew.
    QPushButton* shared = find<QPushButton>(QStringLiteral("confirm-1-4"));

    window_->setLanguage(Language::it);
    // The same widgets, now in Italian; nothing typed or proposed is lost.
    QCOMPARE(find<QPushButton>(QStringLiteral("confirm-1-4")), shared);
    QCOMPARE(shared->text(), QStringLiteral("Conferma variante: Rossi (1)"));
    QCOMPARE(find<QWidget>(QStringLiteral("subject-1"))->findChild<QLabel*>(QStringLiteral("subjectHeading"))->text(),
             QStringLiteral("Mario Rossi — 4 occorrenze"));
    QVERIFY(shared->parentWidget()->findChild<QLabel*>(QStringLiteral("ambiguousVariant"))->text().startsWith(
        QStringLiteral("Ambigua")));
    QCOMPARE(message(), QStringLiteral("Dizionario salvato su questo computer."));
    // The built-in first item is translated, while a name the user gave stays as typed.
    QCOMPARE(selectorItems(), (QStringList{QStringLiteral("Dizionario personale"), QStringLiteral("Pratica")}));
    QCOMPARE(find<QComboBox>(QStringLiteral("dictionarySelector"))->currentText(), QStringLiteral("Pratica"));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("subjectsText"))->toPlainText(), QStringLiteral("Mario Rossi\nAnna Rossi"));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("entriesText"))->toPlainText(), QStringLiteral("Aurora"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("dictionaryName"))->text(), QStringLiteral("Pratica"));
    QCOMPARE(find<QPushButton>(QStringLiteral("addNames"))->text(), QStringLiteral("Aggiungi nomi"));
  }

  void entriesApplyOnlyWhenAsked() {
    openWindow(false);
    QPushButton* apply = find<QPushButton>(QStringLiteral("applyEntries"));
    QVERIFY(!apply->isEnabled());
    QCOMPARE(find<QLabel>(QStringLiteral("applyHint"))->text(), QStringLiteral("Load a document to apply the entries."));
    // Only the first of these four lines is a usable entry. The others are empty, blank, or have a
    // category but no name before the "=", and they must not disturb the first.
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora\n\n   \n=PERSONA"));
    // Slows the engine so that the checks right after loading still find it at work.
    engineState_->slowMs = 400;
    controller().loadText(QStringLiteral("slow ") + kLetter);
    QVERIFY(!apply->isEnabled());
    QCOMPARE(find<QLabel>(QStringLiteral("applyHint"))->text(),
             QStringLiteral("Wait for processing to finish before applying the entries."));
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 10000);
    // The entries typed before the file was loaded apply to it.
    QVERIFY(resultText().endsWith(QStringLiteral("Progetto [RISERVATO_1].")));
    // Typing alone must not start processing: the controller is still ready and the old result
    // stands until the button is clicked.
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora\nProgetto=LUOGO"));
    QVERIFY(ready());
    QVERIFY(resultText().endsWith(QStringLiteral("Progetto [RISERVATO_1].")));
    apply->click();
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 10000);
    // An entry without "=" becomes RISERVATO, and "Progetto=LUOGO" takes the category after the
    // sign. Numbers run per category, so both placeholders end in 1.
    QVERIFY(resultText().endsWith(QStringLiteral("[LUOGO_1] [RISERVATO_1].")));
  }

  void aSavedDictionarySurvivesARestartAndIsUsedDeletedAndCleared() {
    openWindow();
    QPushButton* save = find<QPushButton>(QStringLiteral("saveDictionary"));
    QVERIFY(!save->isEnabled());
    QVERIFY(find<QLabel>(QStringLiteral("saveDictionaryHint"))->isVisible());
    QVERIFY(!find<QPushButton>(QStringLiteral("useDictionary"))->isEnabled());
    QVERIFY(find<QLabel>(QStringLiteral("dictionarySelectHint"))->isVisible());
    // The blank line and the repeated name are there to be dropped: when the dictionary is loaded
    // again below, a single "Mario Rossi" is left.
    find<QPlainTextEdit>(QStringLiteral("subjectsText"))->setPlainText(QStringLiteral("Mario Rossi\n\nMario Rossi"));
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora"));
    // The spaces around the name must be trimmed on saving, as the selector check below expects.
    find<QLineEdit>(QStringLiteral("dictionaryName"))->setText(QStringLiteral("  Pratica Bianchi "));
    QVERIFY(save->isEnabled());
    save->click();
    QCOMPARE(message(), QStringLiteral("Dictionary saved on this computer."));
    QCOMPARE(find<QComboBox>(QStringLiteral("dictionarySelector"))->currentText(), QStringLiteral("Pratica Bianchi"));
    QVERIFY(find<QPushButton>(QStringLiteral("useDictionary"))->isEnabled());

    // A restart: the dictionary is still there; the lists start empty.
    window_.reset();
    // New settings and store objects on the same file stand in for a new start; engineState_ is
    // kept, so its counter runs on.
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
    openWindow();
    QCOMPARE(selectorItems(), (QStringList{QStringLiteral("Personal dictionary"), QStringLiteral("Pratica Bianchi")}));
    QVERIFY(find<QPlainTextEdit>(QStringLiteral("subjectsText"))->toPlainText().isEmpty());
    // Read after the letter has been processed, so the later comparison with analyses + 1 proves
    // that using a dictionary costs exactly one more analysis.
    const int analyses = engineState_->analyses;

    select(QStringLiteral("Pratica Bianchi"));
    find<QPushButton>(QStringLiteral("useDictionary"))->click();
    QCOMPARE(message(), QStringLiteral("Entries loaded. Confirm variants and check every category in the current "
                                       "document."));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("subjectsText"))->toPlainText(), QStringLiteral("Mario Rossi"));
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("entriesText"))->toPlainText(), QStringLiteral("Aurora"));
    QTRY_VERIFY(ready());
    QCOMPARE(engineState_->analyses.load(), analyses + 1);
    QVERIFY(resultText().endsWith(QStringLiteral("Progetto [RISERVATO_1].")));
    QTRY_VERIFY(window_->findChild<QPushButton*>(QStringLiteral("confirm-1-1")) != nullptr);

    // "New dictionary" empties the lists and the selection.
    find<QPushButton>(QStringLiteral("newDictionary"))->click();
    QVERIFY(find<QPlainTextEdit>(QStringLiteral("subjectsText"))->toPlainText().isEmpty());
    QVERIFY(find<QPlainTextEdit>(QStringLiteral("entriesText"))->toPlainText().isEmpty());
    // Index 0 is the "Personal dictionary" item, which is listed even when nothing is stored.
    QCOMPARE(find<QComboBox>(QStringLiteral("dictionarySelector"))->currentIndex(), 0);
    QVERIFY(message().isEmpty());

    // Deleting asks first; declining keeps it.
    select(QStringLiteral("Pratica Bianchi"));
    // The answer must be set before the click, because the click itself brings up the question.
    dialogs::setNextAnswer(false);
    find<QPushButton>(QStringLiteral("deleteDictionary"))->click();
    QCOMPARE(preferences_->listDictionaries().size(), size_t(1));
    dialogs::setNextAnswer(true);
    find<QPushButton>(QStringLiteral("deleteDictionary"))->click();
    QCOMPARE(message(), QStringLiteral("Dictionary deleted from this computer. Entries already open stay in the "
                                       "session until “Clear all”."));
    QCOMPARE(selectorItems(), QStringList{QStringLiteral("Personal dictionary")});
    QVERIFY(!find<QPushButton>(QStringLiteral("deleteDictionary"))->isEnabled());

    // Saved again, then cleared from the More tab: the card follows.
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora"));
    find<QPushButton>(QStringLiteral("saveDictionary"))->click();
    QCOMPARE(selectorItems().size(), 1);  // saved as the personal dictionary (no name)
    // The selector has one item with or without a stored personal dictionary, so the enabled
    // button is what shows that the save worked.
    QVERIFY(find<QPushButton>(QStringLiteral("useDictionary"))->isEnabled());
    find<QToolButton>(QStringLiteral("nav-altro"))->click();
    dialogs::setNextAnswer(true);
    find<QPushButton>(QStringLiteral("clearDictionaries"))->click();
    QVERIFY(preferences_->listDictionaries().empty());
    find<QToolButton>(QStringLiteral("nav-riduci"))->click();
    // The change was made on another tab, so the box is given time to catch up.
    QTRY_VERIFY(!find<QPushButton>(QStringLiteral("useDictionary"))->isEnabled());
    // What is open stays in the session.
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("entriesText"))->toPlainText(), QStringLiteral("Aurora"));
  }

  void aFailingStoreIsReportedAndChangesNothing() {
    // A settings file below a regular file can be neither read nor written.
    QFile blocker(folder_.filePath(QStringLiteral("blocker")));
    // The file only has to exist: its name is then used as if it were a folder, which makes the
    // settings path unusable on any system and for any user.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("blocker/settings.ini")),
                                            QSettings::IniFormat);
    // The store from init() is replaced before openWindow(), so the window only ever sees the
    // failing one.
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
    openWindow();
    find<QPlainTextEdit>(QStringLiteral("entriesText"))->setPlainText(QStringLiteral("Aurora"));
    find<QLineEdit>(QStringLiteral("dictionaryName"))->setText(QStringLiteral("Pratica"));
    find<QPushButton>(QStringLiteral("saveDictionary"))->click();
    QCOMPARE(message(), QStringLiteral("The local dictionaries could not be read or written: nothing was changed. Try "
                                       "again."));
    // The name "Pratica" must not show up in the list, and the typed entry must still be there for
    // another try.
    QCOMPARE(selectorItems(), QStringList{QStringLiteral("Personal dictionary")});
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("entriesText"))->toPlainText(), QStringLiteral("Aurora"));
  }

  void aCorruptStoredValueReadsAsNoDictionaries() {
    // Written under the store's own key and before the window opens, so the broken JSON is what
    // the box finds when it first reads the dictionaries.
    settings_->setValue(QLatin1String(desktop::kDictionaryKey), QStringLiteral("{not json"));
    openWindow();
    QCOMPARE(selectorItems(), QStringList{QStringLiteral("Personal dictionary")});
    find<QPlainTextEdit>(QStringLiteral("subjectsText"))->setPlainText(QStringLiteral("Mario Rossi"));
    find<QPushButton>(QStringLiteral("saveDictionary"))->click();
    QCOMPARE(message(), QStringLiteral("Dictionary saved on this computer."));
    // Exactly one dictionary shows that the unreadable value was replaced and does not block later
    // saves.
    QCOMPARE(preferences_->listDictionaries().size(), size_t(1));
  }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(NamesBoxTest)
#include "names_box_test.moc"
