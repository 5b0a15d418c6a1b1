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

QStringList linesOf(const QString& text) { return text.split(QLatin1Char('\n')); }

}  // namespace

DictionariesCard::DictionariesCard(const Strings& strings, desktop::PreferencesStore& store,
                                   desktop::DocumentController& controller, QWidget* parent)
    : QFrame(parent), strings_(strings), store_(store), controller_(controller) {
  setObjectName(QStringLiteral("dictionariesCard"));
  setProperty("role", QStringLiteral("inset"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);

  auto* title = makeLabel(QStringLiteral("dictionariesTitle"), QStringLiteral("heading"), this);
  title->setText(strings_.dictionariesTitle);
  layout->addWidget(title);

  auto* selectorRow = new QHBoxLayout;
  auto* selectorLabel = makeLabel(QStringLiteral("dictionaryToUseLabel"), QStringLiteral("strong"), this);
  selectorLabel->setText(strings_.dictionaryToUse);
  selectorLabel->setWordWrap(false);
  selector_ = new QComboBox(this);
  selector_->setObjectName(QStringLiteral("dictionarySelector"));
  selector_->setAccessibleName(strings_.dictionaryToUse);
  selectorLabel->setBuddy(selector_);
  connect(selector_, &QComboBox::activated, this, [this] {
    setMessage(QString(), false);
    refresh();
  });
  selectorRow->addWidget(selectorLabel);
  selectorRow->addWidget(selector_, 1);
  layout->addLayout(selectorRow);

  auto* actions = new QHBoxLayout;
  use_ = makeButton(QStringLiteral("useDictionary"), strings_.useDictionary, QString(), this);
  delete_ = makeButton(QStringLiteral("deleteDictionary"), strings_.deleteDictionary, QString(), this);
  auto* fresh = makeButton(QStringLiteral("newDictionary"), strings_.newDictionary, QString(), this);
  connect(use_, &QPushButton::clicked, this, &DictionariesCard::useSelected);
  connect(delete_, &QPushButton::clicked, this, &DictionariesCard::deleteSelected);
  connect(fresh, &QPushButton::clicked, this, &DictionariesCard::startNew);
  actions->addWidget(use_);
  actions->addWidget(delete_);
  actions->addWidget(fresh);
  actions->addStretch(1);
  layout->addLayout(actions);
  selectHint_ = makeLabel(QStringLiteral("dictionarySelectHint"), QStringLiteral("muted"), this);
  selectHint_->setText(strings_.dictionarySelectHint);
  layout->addWidget(selectHint_);

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("dictionaryName"));
  name_->setPlaceholderText(strings_.dictionaryName);
  name_->setAccessibleName(strings_.dictionaryName);
  layout->addWidget(name_);

  namesTitle_ = makeLabel(QStringLiteral("confirmedNamesTitle"), QStringLiteral("strong"), this);
  namesTitle_->setText(strings_.confirmedNames);
  names_ = makeLabel(QStringLiteral("confirmedNames"), QString(), this);
  layout->addWidget(namesTitle_);
  layout->addWidget(names_);

  save_ = makeButton(QStringLiteral("saveDictionary"), strings_.saveDictionary, QStringLiteral("primary"), this);
  connect(save_, &QPushButton::clicked, this, &DictionariesCard::save);
  layout->addWidget(save_, 0, Qt::AlignLeft);
  saveHint_ = makeLabel(QStringLiteral("saveDictionaryHint"), QStringLiteral("muted"), this);
  saveHint_->setText(strings_.saveDictionaryHint);
  layout->addWidget(saveHint_);
  for (const QString& text : {strings_.dictionaryLocalOnly, strings_.dictionaryWhatIsSaved}) {
    auto* note = makeLabel(QStringLiteral("dictionaryNote"), QStringLiteral("muted"), this);
    note->setText(text);
    layout->addWidget(note);
  }
  message_ = makeLabel(QStringLiteral("dictionaryMessage"), QStringLiteral("status"), this);
  message_->hide();
  layout->addWidget(message_);

  reloadSelector(QString());
}

void DictionariesCard::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  reloadSelector(selectedName());
}

void DictionariesCard::reloadSelector(const QString& name) {
  stored_ = store_.listDictionaries();
  selector_->clear();
  selector_->addItem(strings_.personalDictionary, QString());
  for (const desktop::SavedDictionary& d : stored_) {
    if (!d.name.isEmpty() && selector_->findData(d.name) < 0) selector_->addItem(d.name, d.name);
  }
  selector_->setCurrentIndex(std::max(0, selector_->findData(name)));
  refresh();
}

QString DictionariesCard::selectedName() const { return selector_->currentData().toString(); }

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
  if (serial != namesSerial_) {
    namesSerial_ = serial;
    confirmedNames_ = controller_.confirmedNames();
  }
  namesTitle_->setVisible(!confirmedNames_.isEmpty());
  names_->setVisible(!confirmedNames_.isEmpty());
  names_->setText(confirmedNames_.join(QLatin1Char('\n')));

  const bool something = !controller_.subjectsText().trimmed().isEmpty() ||
                         !controller_.dictionaryText().trimmed().isEmpty() || !confirmedNames_.isEmpty();
  save_->setEnabled(something);
  saveHint_->setVisible(!something);
}

void DictionariesCard::useSelected() {
  stored_ = store_.listDictionaries();
  const desktop::SavedDictionary* dictionary = selectedDictionary();
  if (!dictionary) {
    setMessage(strings_.dictionariesFailed, true);
    reloadSelector(selectedName());
    return;
  }
  const QString subjects = dictionary->subjects.join(QLatin1Char('\n'));
  const QString terms = dictionary->terms.join(QLatin1Char('\n'));
  setMessage(strings_.entriesLoaded, false);
  controller_.useDictionary(subjects, terms);
}

void DictionariesCard::deleteSelected() {
  const QString name = selectedName();
  const QString shown = name.isEmpty() ? strings_.personalDictionary : name;
  if (!dialogs::confirm(this, strings_.deleteDictionaryQuestion(shown), strings_.deleteDictionary, strings_.cancel)) {
    return;
  }
  const bool deleted = store_.deleteDictionary(name);
  setMessage(deleted ? strings_.dictionariesCleared : strings_.dictionariesFailed, !deleted);
  reloadSelector(name);
}

void DictionariesCard::startNew() {
  selector_->setCurrentIndex(0);
  name_->clear();
  setMessage(QString(), false);
  controller_.setSubjectsText(QString());
  controller_.setDictionaryText(QString());
  refresh();
}

void DictionariesCard::save() {
  const QString name = name_->text().trimmed();
  const bool saved = store_.saveDictionary(name, linesOf(controller_.subjectsText()) + confirmedNames_,
                                           linesOf(controller_.dictionaryText()));
  setMessage(saved ? strings_.dictionarySaved : strings_.dictionariesFailed, !saved);
  reloadSelector(saved ? name : selectedName());
}

void DictionariesCard::setMessage(const QString& text, bool failure) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
  message_->setProperty("role", failure ? QStringLiteral("alert") : QStringLiteral("status"));
  message_->style()->unpolish(message_);
  message_->style()->polish(message_);
}

}  // namespace tarvela::ui
