/*
 * Lets the user pick, load, delete and save dictionaries, moving text between the preferences
 * store and the document controller. reloadSelector reads the store into stored_ and rebuilds the
 * selector from it; refresh then derives which buttons and hints apply from the selection, the
 * controller's texts and the names confirmed in its result. The actions report through setMessage,
 * which remembers the text's key so that retranslate can show it again in another language. An
 * empty name stands for the personal dictionary throughout.
 */
#include "ui/dictionaries_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/desktop/document_controller.h"
#include "ui/dialogs.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {
namespace {

// Blank lines are kept as empty entries, and an empty text gives a list with one empty string, not
// an empty list.
QStringList linesOf(const QString& text) { return text.split(QLatin1Char('\n')); }

}  // namespace

DictionariesCard::DictionariesCard(const Strings& strings, desktop::PreferencesStore& store,
                                   desktop::DocumentController& controller, QWidget* parent)
    : QFrame(parent), strings_(&strings), store_(store), controller_(controller) {
  setObjectName(QStringLiteral("dictionariesCard"));
  setProperty("role", QStringLiteral("inset"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);

  title_ = makeLabel(QStringLiteral("dictionariesTitle"), QStringLiteral("heading"), this);
  layout->addWidget(title_);

  auto* selectorRow = new QHBoxLayout;
  selectorLabel_ = makeLabel(QStringLiteral("dictionaryToUseLabel"), QStringLiteral("strong"), this);
  selectorLabel_->setWordWrap(false);
  selector_ = new QComboBox(this);
  selector_->setObjectName(QStringLiteral("dictionarySelector"));
  selectorLabel_->setBuddy(selector_);
  // activated fires only when the user picks an entry, not on setCurrentIndex or clear. A reload
  // can therefore rebuild the selector without wiping the message an action has just set.
  connect(selector_, &QComboBox::activated, this, [this] {
    setMessage(nullptr, false);
    refresh();
  });
  selectorRow->addWidget(selectorLabel_);
  selectorRow->addWidget(selector_, 1);
  layout->addLayout(selectorRow);

  auto* actions = new QHBoxLayout;
  use_ = makeButton(QStringLiteral("useDictionary"), QString(), QString(), this);
  delete_ = makeButton(QStringLiteral("deleteDictionary"), QString(), QString(), this);
  new_ = makeButton(QStringLiteral("newDictionary"), QString(), QString(), this);
  connect(use_, &QPushButton::clicked, this, &DictionariesCard::useSelected);
  connect(delete_, &QPushButton::clicked, this, &DictionariesCard::deleteSelected);
  connect(new_, &QPushButton::clicked, this, &DictionariesCard::startNew);
  actions->addWidget(use_);
  actions->addWidget(delete_);
  actions->addWidget(new_);
  actions->addStretch(1);
  layout->addLayout(actions);
  selectHint_ = makeLabel(QStringLiteral("dictionarySelectHint"), QStringLiteral("muted"), this);
  layout->addWidget(selectHint_);

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("dictionaryName"));
  layout->addWidget(name_);

  namesTitle_ = makeLabel(QStringLiteral("confirmedNamesTitle"), QStringLiteral("strong"), this);
  names_ = makeLabel(QStringLiteral("confirmedNames"), QString(), this);
  layout->addWidget(namesTitle_);
  layout->addWidget(names_);

  save_ = makeButton(QStringLiteral("saveDictionary"), QString(), QStringLiteral("primary"), this);
  connect(save_, &QPushButton::clicked, this, &DictionariesCard::save);
  layout->addWidget(save_, 0, Qt::AlignLeft);
  saveHint_ = makeLabel(QStringLiteral("saveDictionaryHint"), QStringLiteral("muted"), this);
  layout->addWidget(saveHint_);
  localOnly_ = makeLabel(QStringLiteral("dictionaryNote"), QStringLiteral("muted"), this);
  whatIsSaved_ = makeLabel(QStringLiteral("dictionaryNote"), QStringLiteral("muted"), this);
  layout->addWidget(localOnly_);
  layout->addWidget(whatIsSaved_);
  message_ = makeLabel(QStringLiteral("dictionaryMessage"), QStringLiteral("status"), this);
  message_->hide();
  layout->addWidget(message_);

  // The texts come first because reloadSelector takes the first entry's label from strings_ and
  // finishes with refresh, which needs every widget to exist.
  retranslate(strings);
  reloadSelector(QString());
}

void DictionariesCard::retranslate(const Strings& strings) {
  strings_ = &strings;
  title_->setText(strings.dictionariesTitle);
  selectorLabel_->setText(strings.dictionaryToUse);
  selector_->setAccessibleName(strings.dictionaryToUse);
  // Only the first entry has a translated label; the others are names the user gave. On the call
  // from the constructor the selector is still empty, hence the check.
  if (selector_->count() > 0) selector_->setItemText(0, strings.personalDictionary);
  const std::pair<QPushButton*, QString> buttons[] = {
      {use_, strings.useDictionary}, {delete_, strings.deleteDictionary}, {new_, strings.newDictionary},
      {save_, strings.saveDictionary}};
  for (const auto& [button, text] : buttons) {
    button->setText(text);
    button->setAccessibleName(text);
  }
  selectHint_->setText(strings.dictionarySelectHint);
  name_->setPlaceholderText(strings.dictionaryName);
  name_->setAccessibleName(strings.dictionaryName);
  namesTitle_->setText(strings.confirmedNames);
  saveHint_->setText(strings.saveDictionaryHint);
  localOnly_->setText(strings.dictionaryLocalOnly);
  whatIsSaved_->setText(strings.dictionaryWhatIsSaved);
  // The shown message is looked up again through its key, so it changes language with the rest of
  // the card.
  if (messageKey_) message_->setText(strings.*messageKey_);
}

void DictionariesCard::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // The store or the document may have changed while the card was hidden, so both are read again
  // and the selection is kept by name.
  reloadSelector(selectedName());
}

// Replaces stored_, so a pointer obtained earlier from selectedDictionary is invalid after this
// call.
void DictionariesCard::reloadSelector(const QString& name) {
  stored_ = store_.listDictionaries();
  selector_->clear();
  // Added even when the store holds no personal dictionary, so index 0 exists after every reload.
  // Its data is the empty name.
  selector_->addItem(strings_->personalDictionary, QString());
  for (const desktop::SavedDictionary& d : stored_) {
    // The empty name is already covered by the first entry, and a repeated name is listed once:
    // "", "Work", "Work" gives two entries in total.
    if (!d.name.isEmpty() && selector_->findData(d.name) < 0) selector_->addItem(d.name, d.name);
  }
  // findData returns -1 for a name that is gone, and max turns that into 0, the personal
  // dictionary.
  selector_->setCurrentIndex(std::max(0, selector_->findData(name)));
  refresh();
}

QString DictionariesCard::selectedName() const { return selector_->currentData().toString(); }

// The pointer leads into stored_ and holds only until that list is next assigned. The result is
// null when the personal entry is selected but none has been saved.
const desktop::SavedDictionary* DictionariesCard::selectedDictionary() const {
  const QString name = selectedName();
  for (const desktop::SavedDictionary& d : stored_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

void DictionariesCard::refresh() {
  const bool selectable = selectedDictionary() != nullptr;
  use_->setEnabled(selectable);
  delete_->setEnabled(selectable);
  selectHint_->setVisible(!selectable);

  // The names behind the result's person and company Placeholders, worked
  // out once per result.
  const quint64 serial = controller_.hasResult() && controller_.protect() ? controller_.resultSerial() : 0;
  // Serial 0 stands for no protected result. Going from 3 to 3 reuses the list, while going from 3
  // to 0, when protection is switched off, asks the controller again.
  if (serial != namesSerial_) {
    namesSerial_ = serial;
    confirmedNames_ = controller_.confirmedNames();
  }
  namesTitle_->setVisible(!confirmedNames_.isEmpty());
  names_->setVisible(!confirmedNames_.isEmpty());
  names_->setText(confirmedNames_.join(QLatin1Char('\n')));

  // Text made only of spaces or line breaks does not count, while confirmed names alone are enough
  // to allow saving.
  const bool something = !controller_.subjectsText().trimmed().isEmpty() ||
                         !controller_.dictionaryText().trimmed().isEmpty() || !confirmedNames_.isEmpty();
  save_->setEnabled(something);
  saveHint_->setVisible(!something);
}

void DictionariesCard::useSelected() {
  // Reads the store again first, because the selected dictionary may have been changed or removed
  // since the selector was filled. If it is gone, the failure is shown and the selector rebuilt.
  stored_ = store_.listDictionaries();
  const desktop::SavedDictionary* dictionary = selectedDictionary();
  if (!dictionary) {
    setMessage(&Strings::dictionariesFailed, true);
    reloadSelector(selectedName());
    return;
  }
  // Both joined texts are independent copies, so they stay valid even if stored_ is replaced while
  // the controller works.
  const QString subjects = dictionary->subjects.join(QLatin1Char('\n'));
  const QString terms = dictionary->terms.join(QLatin1Char('\n'));
  setMessage(&Strings::entriesLoaded, false);
  controller_.useDictionary(subjects, terms);
}

void DictionariesCard::deleteSelected() {
  const QString name = selectedName();
  const Strings& s = *strings_;
  // The personal dictionary has no name of its own, so the question shows its translated label
  // instead.
  const QString shown = name.isEmpty() ? s.personalDictionary : name;
  if (!dialogs::confirm(this, s.deleteDictionaryQuestion(shown), s.deleteDictionary, s.cancel)) {
    return;
  }
  const bool deleted = store_.deleteDictionary(name);
  setMessage(deleted ? &Strings::dictionariesCleared : &Strings::dictionariesFailed, !deleted);
  // After a successful deletion the name is no longer found and the selection falls back to the
  // personal dictionary; after a failure the same entry stays selected.
  reloadSelector(name);
}

// Clears the working texts but leaves the store alone, so saved dictionaries remain. Setting the
// index in code does not emit activated, so refresh is called by hand.
void DictionariesCard::startNew() {
  selector_->setCurrentIndex(0);
  name_->clear();
  setMessage(nullptr, false);
  controller_.setSubjectsText(QString());
  controller_.setDictionaryText(QString());
  refresh();
}

void DictionariesCard::save() {
  const QString name = name_->text().trimmed();
  // Confirmed names are appended to the subjects, not to the terms: subjects "alpha" and "beta"
  // with the confirmed name "gamma" are stored as three subjects. An empty name field saves the
  // personal dictionary.
  const bool saved = store_.saveDictionary(name, linesOf(controller_.subjectsText()) + confirmedNames_,
                                           linesOf(controller_.dictionaryText()));
  setMessage(saved ? &Strings::dictionarySaved : &Strings::dictionariesFailed, !saved);
  // Success selects the dictionary just saved; failure keeps the present selection.
  reloadSelector(saved ? name : selectedName());
}

// Takes a pointer to a member of Strings and not a finished text, so the message can follow a
// language change. Null clears and hides it.
void DictionariesCard::setMessage(QString Strings::* text, bool failure) {
  messageKey_ = text;
  message_->setText(text ? strings_->*text : QString());
  message_->setVisible(text != nullptr);
  message_->setProperty("role", failure ? QStringLiteral("alert") : QStringLiteral("status"));
  // Style sheet rules that match on a property are not applied again when it changes, so the label
  // is polished anew to take on the look of its new role.
  message_->style()->unpolish(message_);
  message_->style()->polish(message_);
}

}  // namespace tarvela::ui
