// Protect on the prepare screen, driven through the real widgets: chips and
// marks that toggle protection, "Protect this", editing Placeholders, the
// commit before copying, the encrypted map and the Receipt, refused drops
// and pastes, and switching protection off.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "../app/desktop/fake_engine.h"
#include "app/desktop/preferences_store.h"
#include "mask/map_file.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/platform.h"
#include "ui/prepare_screen.h"
#include "ui/review_marks.h"
#include "ui/review_panel.h"

using namespace tarvela;
using namespace tarvela::ui;
using desktop::testing::FakeEngineState;

namespace {

// Other tests count on this wording. "Mario Rossi" occurs twice and "Anna Verdi" once, which gives
// three chips but only two map entries. The phone number adds a fourth mark, while 2024/1234 has
// the shape of a reference and must stay unmarked.
const QString kContract = QStringLiteral(
    "Il conduttore Mario Rossi paga il canone mensile.\nFirmato: Mario Rossi. Garante Anna Verdi, tel. 0039 02 "
    "1234 5678, pratica 2024/1234.");

}  // namespace

// Runs each slot against a real MainWindow backed by a fake engine. init() prepares settings,
// preferences and engine state, openContract() builds the window on top of them, and cleanup()
// takes the window down. Rebuilds finish after the click that starts them, so slots wait on
// ready() together with the text they expect before reading marks again.
class ReviewPanelTest : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, so files written by one slot are still there in the next. It
  // holds the settings file as well as the saved map and Receipt.
  QTemporaryDir folder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<desktop::PreferencesStore> preferences_;
  std::shared_ptr<FakeEngineState> engineState_;
  // Declared last so that it is destroyed first: it is built from preferences_, which is built
  // from settings_.
  std::unique_ptr<MainWindow> window_;

  // Looks the widget up by object name at any depth below the window. A name that is not found
  // gives null, and the warning says which one before the caller uses the pointer.
  template <typename T>
  T* find(const QString& name) {
    T* widget = window_->findChild<T*>(name);
    if (!widget) qWarning("missing widget %s", qPrintable(name));
    return widget;
  }
  desktop::DocumentController& controller() { return window_->prepareScreen()->controller(); }
  ReviewPanel* panel() { return find<ReviewPanel>(QStringLiteral("reviewPanel")); }
  // Mark offsets are positions in this string, which is why markWithText() can slice it with a
  // mark's start and end.
  QString shown() { return panel()->text(); }

  // The window with the contract protected and its marks drawn.
  bool openContract(Language language = Language::en) {
    FrameOptions options;
    options.language = language;
    // The factory captures its own shared_ptr, so the window and the test work on the same engine
    // state and a slot can read its build counter while the window is open.
    auto state = engineState_;
    options.engine = [state] { return desktop::testing::fakeEngine(state); };
    window_ = std::make_unique<MainWindow>(std::move(options), *preferences_);
    window_->show();
    controller().loadText(kContract);
    // Gives false after five seconds instead of hanging, and the caller's QVERIFY then stops the
    // slot. Nothing may use the marks before this returns true.
    return QTest::qWaitFor([this] { return ready(); }, 5000);
  }
  // Outputs enabled and no work running are not enough, because the marks may still belong to an
  // earlier text. The check for an empty list also makes this false for a text without marks.
  bool ready() {
    return controller().outputsEnabled() && !controller().busy() && panel()->marksCurrent() &&
           !panel()->marks().empty();
  }

  // Clicks the middle of the first character after a mark's first one.
  void clickMark(const Mark& mark) {
    // Takes the caret rectangles on both sides of the mark's second character and clicks halfway
    // between them. For the first chip, which starts at 14 after "Il conduttore ", the carets are
    // 15 and 16, around the "P". The mark needs at least two characters, both on one visual line
    // and in view, since nothing scrolls to it.
    QPlainTextEdit* editor = panel()->editor();
    QTextCursor a(editor->document());
    a.setPosition(static_cast<int>(mark.start) + 1);
    QTextCursor b(editor->document());
    b.setPosition(static_cast<int>(mark.start) + 2);
    const QRect left = editor->cursorRect(a);
    const QPoint at((left.left() + editor->cursorRect(b).left()) / 2, left.center().y());
    // The click goes to the viewport because cursorRect() answers in viewport coordinates and the
    // editor receives its mouse events there.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, at);
  }
  // Gives the first mark in list order whose text matches, or null if there is none. The pointer
  // leads into the panel's list, so look the mark up again after a rebuild instead of keeping it.
  const Mark* markWithText(const QString& text) {
    for (const Mark& mark : panel()->marks()) {
      if (shown().mid(static_cast<qsizetype>(mark.start), static_cast<qsizetype>(mark.end - mark.start)) == text) {
        return &mark;
      }
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    // One fixed style keeps the widget geometry, on which the simulated clicks depend, from
    // following the platform's native look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Reports success without opening a browser.
    platform::setUrlOpener([](const QUrl&) { return true; });
  }

  void init() {
    // The folder is shared by all slots, so a settings file left by the previous one would carry
    // its preferences into this one.
    QFile::remove(folder_.filePath(QStringLiteral("settings.ini")));
    settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    preferences_ = std::make_unique<desktop::PreferencesStore>(*settings_);
    engineState_ = std::make_shared<FakeEngineState>();
    // The phone number is left out on purpose: it stays in clear, so only the long-number rule can
    // mark it.
    engineState_->detected = {{u"Mario Rossi", "PERSONA"}, {u"Anna Verdi", "PERSONA"}};
  }

  // The window must go before the next init() replaces the preferences it was built from.
  void cleanup() { window_.reset(); }

  // The rows with a mark hold 14 and 9 digits, spaces and dashes between them included in the
  // mark; the postcode has only 5. The reference and the code after "AB" have 8 digits each, so
  // there it is the slash form and the touching letters that keep them unmarked.
  void longNumbersAreMarkedUnlessTheyAreReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marked");  // the marked text, empty for none
    QTest::newRow("phone in clear") << "tel. 0039 02 1234 5678." << "0039 02 1234 5678";
    QTest::newRow("account with dashes") << "conto 12-3456-789 aperto" << "12-3456-789";
    QTest::newRow("year/number reference") << "pratica 2024/1234 chiusa" << QString();
    QTest::newRow("touching a letter") << "codice AB12345678 valido" << QString();
    QTest::newRow("too short") << "cap 20121 Milano" << QString();
    QTest::newRow("20-character code with 00") << "rif. AB1C00XY9876543212 fine" << QString();
  }
  void longNumbersAreMarkedUnlessTheyAreReferences() {
    QFETCH(QString, text);
    QFETCH(QString, marked);
    const std::u16string t = text.toStdU16String();
    // Without a map there are no chips or known names, so a mark can only come from the number
    // itself.
    const std::vector<Mark> marks = computeMarks(t, nullptr, {});
    // A failed QCOMPARE leaves the function, so marks[0] is read only when the count is right. In
    // the phone row the mark runs from 5 to 22, without the final full stop.
    QCOMPARE(marks.size(), size_t(marked.isEmpty() ? 0 : 1));
    if (!marks.empty()) {
      QCOMPARE(text.mid(static_cast<qsizetype>(marks[0].start), static_cast<qsizetype>(marks[0].end - marks[0].start)),
               marked);
    }
  }

  void chipsShowTheValueRecordedForTheirRank() {
    // [PERSONA_1] replaced "Mario Rossi" first and "M. Rossi" second.
    mask::SessionMap map;
    // The entry keeps "Mario Rossi" as its value and "M. Rossi" as a variant. Both share one
    // Placeholder, so the label alone cannot tell which form a chip replaced.
    map.entries.set(u"[PERSONA_1]", mask::MapEntry{"PERSONA", u"Mario Rossi", {u"M. Rossi"}});
    const std::u16string text = u"[PERSONA_1] firma; [PERSONA_1] paga. Mario Rossi e M. Rossi.";
    mask::VersionRecord record;
    record.occurrences = {{0, u"[PERSONA_1]", u"Mario Rossi"}, {18, u"[PERSONA_1]", u"M. Rossi"}};
    map.currentOriginal = record;
    std::vector<Mark> marks = computeMarks(text, &map, {});
    // Two chips, then the two names in clear at the end of the text.
    QCOMPARE(marks.size(), size_t(4));
    QCOMPARE(QString::fromStdU16String(marks[0].original), QStringLiteral("Mario Rossi"));
    // The second chip takes the second recorded occurrence, not the entry's main value.
    QCOMPARE(QString::fromStdU16String(marks[1].original), QStringLiteral("M. Rossi"));
    // Both forms in clear are marked (the value too, not only the
    // variants); neither is a review value here.
    QCOMPARE(marks[2].kind, Mark::Kind::Uncovered);
    QVERIFY(!marks[2].reviewValue);
    // "M. Rossi" is eight characters long, so the variant is marked whole.
    QCOMPARE(marks[3].end - marks[3].start, size_t(8));
    // When the record does not match the text, the entry's value is shown.
    map.currentOriginal->occurrences.pop_back();
    // One recorded occurrence is now left for two chips. The second chip therefore falls back to
    // "Mario Rossi", where it showed "M. Rossi" before.
    marks = computeMarks(text, &map, {});
    QCOMPARE(QString::fromStdU16String(marks[1].original), QStringLiteral("Mario Rossi"));
  }

  void marksShowChipsLongNumbersAndTheirNames() {
    QVERIFY(openContract());
    QVERIFY(shown().startsWith(QStringLiteral("Il conduttore [PERSONA_1] paga")));
    const Mark* chip = markWithText(QStringLiteral("[PERSONA_1]"));
    QVERIFY(chip);
    QCOMPARE(chip->kind, Mark::Kind::Chip);
    QCOMPARE(QString::fromStdU16String(chip->original), QStringLiteral("Mario Rossi"));
    QVERIFY(markWithText(QStringLiteral("0039 02 1234 5678")));  // a long number in clear
    QVERIFY(!markWithText(QStringLiteral("2024/1234")));         // a reference is not
    QCOMPARE(panel()->marks().size(), size_t(4));  // three chips and the phone number
    QCOMPARE(find<QWidget>(QStringLiteral("reviewPanel"))->accessibleName(),
             QStringLiteral("Exact preview of the text to share (restoration map excluded)"));
    // Tab walks the marks and announces the chip with its value.
    panel()->editor()->setFocus();
    // textCursor() returns a copy, so the moved cursor has to be set back on the editor. Starting
    // from 0 makes the first chip the next mark that Tab can reach.
    QTextCursor start = panel()->editor()->textCursor();
    start.setPosition(0);
    panel()->editor()->setTextCursor(start);
    QTest::keyClick(panel()->editor(), Qt::Key_Tab);
    QCOMPARE(panel()->editor()->textCursor().selectedText(), QStringLiteral("[PERSONA_1]"));
    QCOMPARE(panel()->editor()->accessibleDescription(), QStringLiteral("[PERSONA_1]: Mario Rossi"));
  }

  void clickingAChipPutsTheValueInClearAndClickingAgainProtectsIt() {
    QVERIFY(openContract());
    // Kept to prove the round trip: the second click must bring back the same text, Placeholder
    // numbers included.
    const QString protectedText = shown();
    clickMark(*markWithText(QStringLiteral("[PERSONA_1]")));
    // ready() alone could still be true for the old text just after the click, so the wait also
    // asks for the change itself.
    QTRY_VERIFY(ready() && !shown().contains(QStringLiteral("[PERSONA_1]")));
    // One click on one chip releases the name everywhere it occurs.
    QCOMPARE(shown().count(QStringLiteral("Mario Rossi")), 2);
    // Both occurrences are marked for checking.
    const Mark* clear = markWithText(QStringLiteral("Mario Rossi"));
    QVERIFY(clear);
    QCOMPARE(clear->kind, Mark::Kind::Uncovered);
    // Set here because the name was protected and then released; the names in
    // chipsShowTheValueRecordedForTheirRank were not, and have it false.
    QVERIFY(clear->reviewValue);
    // Only Anna Verdi is still covered.
    QCOMPARE(find<QLabel>(QStringLiteral("summary"))->text().endsWith(QStringLiteral("1 covered item")), true);
    clickMark(*clear);
    QTRY_VERIFY(ready() && shown() == protectedText);
  }

  void protectThisProtectsEveryOccurrenceOfTheSelection() {
    QVERIFY(openContract());
    QPlainTextEdit* editor = panel()->editor();
    QPushButton* protectThis = find<QPushButton>(QStringLiteral("protectThis"));
    // Selects the first occurrence of the text, which must be present because indexOf() would
    // otherwise give -1. Setting a cursor from code sends no key event, so a Shift release
    // follows, as at the end of a selection made with the keyboard.
    auto select = [&](const QString& text) {
      QTextCursor cursor(editor->document());
      const int at = static_cast<int>(shown().indexOf(text));
      cursor.setPosition(at);
      cursor.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
      editor->setTextCursor(cursor);
      QTest::keyRelease(editor, Qt::Key_Shift);
    };
    select(QStringLiteral("paga il canone"));
    QVERIFY(protectThis->isVisible());
    QVERIFY(protectThis->isEnabled());
    select(QStringLiteral("[PERSONA_1] paga"));
    QVERIFY(protectThis->isVisible());
    QVERIFY(!protectThis->isEnabled());  // a selection holding a Placeholder
    // The selection takes in the spaces around the word, and "canone" must still be replaced by a
    // new Placeholder.
    select(QStringLiteral(" canone "));
    QTest::mouseClick(protectThis, Qt::LeftButton);
    QTRY_VERIFY(ready() && shown().contains(QStringLiteral("[RISERVATO_1]")));
    QVERIFY(!shown().contains(QStringLiteral("canone")));
  }

  void changingAPlaceholderBlocksTheOutputsUntilItIsBack() {
    QVERIFY(openContract());
    QPlainTextEdit* editor = panel()->editor();
    editor->setFocus();
    // Types over the selection key by key, as a user would. The first key removes the old label,
    // so the panel passes through half-typed Placeholders before the last one.
    auto replace = [&](const QString& from, const QString& to) {
      QTextCursor cursor(editor->document());
      const int at = static_cast<int>(shown().indexOf(from));
      cursor.setPosition(at);
      cursor.setPosition(at + static_cast<int>(from.size()), QTextCursor::KeepAnchor);
      editor->setTextCursor(cursor);
      QTest::keyClicks(editor, to);
    };
    replace(QStringLiteral("[PERSONA_2]"), QStringLiteral("[PERSONA_7]"));
    QVERIFY(!find<QPushButton>(QStringLiteral("copyText"))->isEnabled());  // at once, while typing
    // The alert may come a little after the typing, unlike the disabled button above, which is
    // checked without waiting.
    QTRY_VERIFY(find<QLabel>(QStringLiteral("placeholdersAlert"))->isVisible());
    QCOMPARE(find<QLabel>(QStringLiteral("placeholdersAlert"))->text(),
             QStringLiteral("Changed placeholders: restore the original labels to continue. Numbers, order and "
                            "identities cannot change. Return to review to add or remove protection."));
    QVERIFY(!find<QPushButton>(QStringLiteral("copyText"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("download"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("sendClaude"))->isEnabled());
    // Typing the original label back is enough to unlock the outputs; no other action is needed.
    replace(QStringLiteral("[PERSONA_7]"), QStringLiteral("[PERSONA_2]"));
    QTRY_VERIFY(find<QPushButton>(QStringLiteral("copyText"))->isEnabled());
    QVERIFY(!find<QLabel>(QStringLiteral("placeholdersAlert"))->isVisible());
    // An edit that keeps the Placeholders is what leaves.
    replace(QStringLiteral("mensile"), QStringLiteral("annuale"));
    // Waits for the controller's text as well as the button, since the button alone does not show
    // that the edit has arrived there.
    QTRY_VERIFY(find<QPushButton>(QStringLiteral("copyText"))->isEnabled() &&
                controller().joinedText().contains(QStringLiteral("annuale")));
    find<QPushButton>(QStringLiteral("copyText"))->click();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("canone annuale")));
    QCOMPARE(window_->session().map()->originals->size(), size_t(1));  // committed before leaving
  }

  void theMapAndTheReceiptAreSaved() {
    QVERIFY(openContract(Language::it));
    QVERIFY(find<QWidget>(QStringLiteral("mapBox"))->isVisible());
    find<QPushButton>(QStringLiteral("mapOpen"))->click();
    QLineEdit* passphrase = find<QLineEdit>(QStringLiteral("passphrase"));
    QPushButton* save = find<QPushButton>(QStringLiteral("mapSave"));
    QCOMPARE(passphrase->echoMode(), QLineEdit::Password);
    // "corto" has five characters, under the minimum of eight. The button stays off, but Return
    // still explains why.
    QTest::keyClicks(passphrase, QStringLiteral("corto"));
    QVERIFY(!save->isEnabled());
    QTest::keyClick(passphrase, Qt::Key_Return);
    QCOMPARE(find<QLabel>(QStringLiteral("statusLine"))->text(),
             QStringLiteral("La frase segreta deve avere almeno 8 caratteri."));
    // Nine spaces satisfy the length rule and enable the button, so the refusal of a blank
    // passphrase comes only on the click.
    passphrase->setText(QString(9, QLatin1Char(' ')));
    QVERIFY(save->isEnabled());
    save->click();
    QVERIFY(find<QLabel>(QStringLiteral("statusLine"))->text().startsWith(QStringLiteral("Una frase segreta fatta solo")));
    passphrase->setText(QStringLiteral("una frase lunga"));
    const QString mapPath = folder_.filePath(QStringLiteral("mappa.json"));
    // Supplies the path that the next save would otherwise ask for in a dialog, so it has to be
    // set before the click.
    dialogs::setNextSaveFile(mapPath);
    // Leaving needs a confirmation until the map is saved; the same call is false after the save
    // below.
    QVERIFY(window_->session().needsLeaveConfirmation());
    save->click();
    // The save completes after the click returns, so the wait allows ten seconds, more than the
    // default of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>(QStringLiteral("statusLine"))->text() ==
                                 QStringLiteral("Mappa cifrata salvata. Senza la frase segreta non si apre: "
                                                "conservala."),
                             10000);
    QVERIFY(passphrase->text().isEmpty());
    QVERIFY(!window_->session().needsLeaveConfirmation());
    QFile file(mapPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opening the file with the same passphrase proves that it can be restored. Three chips make
    // two entries, one for each person.
    QCOMPARE(mask::decryptMap(file.readAll().toStdString(), u"una frase lunga").entries.size(), size_t(2));

    const QString receiptPath = folder_.filePath(QStringLiteral("testo-incollato.ricevuta.md"));
    dialogs::setNextSaveFile(receiptPath);
    find<QPushButton>(QStringLiteral("receipt"))->click();
    QVERIFY(QFile::exists(receiptPath));
    // Only the .md path was given; the JSON file is written beside it under the same base name.
    QFile json(folder_.filePath(QStringLiteral("testo-incollato.ricevuta.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QVERIFY(json.readAll().contains("\"protezione\""));

    // A save that fails says so and leaves nothing behind.
    const QString missing = folder_.filePath(QStringLiteral("missing/r.md"));
    dialogs::setNextSaveFile(missing);
    find<QPushButton>(QStringLiteral("receipt"))->click();
    QCOMPARE(find<QLabel>(QStringLiteral("statusLine"))->text(),
             QStringLiteral("Non è stato possibile salvare il file lì. Scegli un'altra cartella e riprova."));
  }

  void aFullHistoryBlocksCopying() {
    QVERIFY(openContract());
    // The session hands out a const map, so the test changes a copy and puts that back with
    // replaceMap().
    mask::SessionMap full = *window_->session().map();
    mask::History history;
    for (int i = 0; i < 200; ++i) {
      mask::VersionRecord record = *full.currentOriginal;
      // Sixty letters plus "1000" to "1199" give 200 different digests, all 64 characters long, so
      // no two records count as the same version.
      record.digest = std::string(60, 'b') + QString::number(1000 + i).toStdString();
      history.append(std::move(record));
    }
    full.originals = history;
    window_->session().replaceMap(std::make_shared<const mask::SessionMap>(full));
    clickMark(*markWithText(QStringLiteral("[PERSONA_2]")));  // a rebuild takes the full history along
    QTRY_VERIFY(ready() && shown().contains(QStringLiteral("Anna Verdi")));
    // A known value shows that the refused copy left the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    find<QPushButton>(QStringLiteral("copyText"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(find<QLabel>(QStringLiteral("actionStatus"))->text(),
             QStringLiteral("Session history is full: new exports are blocked. Earlier exports are still "
                            "available. Save the map before clearing the session."));
  }

  void dropsAndOverlongPastesAreRefused() {
    QVERIFY(openContract());
    const QString before = shown();
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the viewport, where a real drag would arrive. sendEvent() returns after
    // handling, so the accepted flag can be read at once.
    QApplication::sendEvent(panel()->editor()->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(find<QLabel>(QStringLiteral("statusLine"))->text(),
             QStringLiteral("The result text does not take dropped content. To open a file, drop it on «Open a "
                            "file»."));
    QApplication::clipboard()->setText(QString(20'000'000, QLatin1Char('x')));
    panel()->editor()->paste();
    // The overlong paste is refused whole: nothing is cut to fit, and the outputs stay enabled.
    QCOMPARE(shown(), before);
    QVERIFY(find<QLabel>(QStringLiteral("statusLine"))->text().startsWith(QStringLiteral("The pasted text is too long")));
    QVERIFY(controller().outputsEnabled());
  }

  void switchingProtectOffShowsTheClearTextWithoutProtection() {
    QVERIFY(openContract());
    find<QCheckBox>(QStringLiteral("protectSwitch"))->click();
    // The conditions of ready() without the one on marks, as this step does not depend on there
    // being any.
    QTRY_VERIFY(controller().outputsEnabled() && !controller().busy() && panel()->marksCurrent());
    QCOMPARE(shown(), kContract);
    QCOMPARE(find<QPushButton>(QStringLiteral("copyText"))->text(), QStringLiteral("Copy UNPROTECTED text"));
    QVERIFY(!find<QWidget>(QStringLiteral("mapBox"))->isVisible());
    QVERIFY(find<QCheckBox>(QStringLiteral("protectBackOn"))->isVisible());
    // Marks are drawn but do nothing.
    const Mark* name = markWithText(QStringLiteral("Mario Rossi"));
    QVERIFY(name);
    // The counter is compared instead of the text, because a needless rebuild could produce the
    // same text and go unnoticed. The short wait below gives such a build time to start.
    const int builds = engineState_->builds;
    clickMark(*name);
    QTest::qWait(100);
    QCOMPARE(engineState_->builds.load(), builds);
    find<QCheckBox>(QStringLiteral("protectBackOn"))->click();
    QTRY_VERIFY(ready() && shown().contains(QStringLiteral("[PERSONA_1]")));
    QVERIFY(find<QWidget>(QStringLiteral("mapBox"))->isVisible());
  }
};

// Supplies a main() with a QApplication, which the widgets need. The .moc include must follow the
// class, since Q_OBJECT is used inside a .cpp file.
QTEST_MAIN(ReviewPanelTest)
#include "review_panel_test.moc"
