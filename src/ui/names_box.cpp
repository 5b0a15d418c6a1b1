/*
 * Connects the names settings to the document controller, which holds the entries text. Edits go
 * to the controller as they are typed, and refresh() brings its state back into the widgets, so
 * the two directions must not feed each other. The subjects and dictionaries cards share the same
 * controller and are refreshed and retranslated along with this box.
 */
#include "ui/names_box.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/desktop/document_controller.h"
#include "ui/dictionaries_card.h"
#include "ui/strings.h"
#include "ui/subjects_card.h"
#include "ui/widgets.h"

namespace tarvela::ui {

NamesBox::NamesBox(const Strings& strings, desktop::PreferencesStore& store, desktop::DocumentController& controller,
                   QWidget* parent)
    : QWidget(parent), strings_(&strings), controller_(controller) {
  setObjectName(QStringLiteral("namesBox"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  toggle_ = makeButton(QStringLiteral("addNames"), QString(), QStringLiteral("link"), this);
  connect(toggle_, &QPushButton::clicked, this, [this] {
    // Only the flag changes here; refresh() is the one place that shows or hides the body, so
    // open_ and the display stay in step.
    open_ = !open_;
    refresh();
  });
  layout->addWidget(toggle_, 0, Qt::AlignLeft);

  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("namesBody"));
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(10);
  subjects_ = new SubjectsCard(strings, controller_, body_);
  body->addWidget(subjects_);

  entriesLabel_ = makeLabel(QStringLiteral("entriesLabel"), QStringLiteral("strong"), body_);
  entries_ = new QPlainTextEdit(body_);
  entries_->setObjectName(QStringLiteral("entriesText"));
  entries_->setTabChangesFocus(true);
  entries_->setFixedHeight(entries_->fontMetrics().lineSpacing() * 3 + 20);
  entriesLabel_->setBuddy(entries_);
  // Passes on each edit as text only; applying it to the document takes the button below.
  connect(entries_, &QPlainTextEdit::textChanged, this,
          [this] { controller_.setDictionaryText(entries_->toPlainText()); });
  entriesHint_ = makeLabel(QStringLiteral("entriesHint"), QStringLiteral("muted"), body_);
  apply_ = makeButton(QStringLiteral("applyEntries"), QString(), QString(), body_);
  connect(apply_, &QPushButton::clicked, this, [this] { controller_.applyEntries(); });
  applyHint_ = makeLabel(QStringLiteral("applyHint"), QStringLiteral("muted"), body_);
  body->addWidget(entriesLabel_);
  body->addWidget(entries_);
  body->addWidget(entriesHint_);
  body->addWidget(apply_, 0, Qt::AlignLeft);
  body->addWidget(applyHint_);

  dictionaries_ = new DictionariesCard(strings, store, controller_, body_);
  body->addWidget(dictionaries_);
  layout->addWidget(body_);
  // Fills in the texts and ends in refresh(), which starts the body hidden because open_ is false.
  // It needs every widget above to exist.
  retranslate(strings);
}

void NamesBox::retranslate(const Strings& strings) {
  strings_ = &strings;
  toggle_->setText(strings.addNames);
  toggle_->setAccessibleName(strings.addNames);
  entriesLabel_->setText(strings.entriesLabel);
  entries_->setAccessibleName(strings.entriesLabel);
  entries_->setPlaceholderText(strings.entriesPlaceholder);
  entriesHint_->setText(strings.entriesHint);
  apply_->setText(strings.applyEntries);
  apply_->setAccessibleName(strings.applyEntries);
  subjects_->retranslate(strings);
  dictionaries_->retranslate(strings);
  refresh();
}

void NamesBox::refresh() {
  body_->setVisible(open_);
  // Writes only when the texts differ, since setPlainText() would reset the cursor and undo
  // history while the user types. The blocker keeps this write from returning to the controller as
  // an edit.
  if (entries_->toPlainText() != controller_.dictionaryText()) {
    const QSignalBlocker block(entries_);
    entries_->setPlainText(controller_.dictionaryText());
  }
  const bool canApply = controller_.hasFile() && !controller_.busy();
  apply_->setEnabled(canApply);
  applyHint_->setVisible(!canApply);
  // With a file loaded the only obstacle is running work, hence applyWhenIdle; without one it is
  // applyNeedsFile. When applying is possible the text is set but hidden.
  applyHint_->setText(controller_.hasFile() ? strings_->applyWhenIdle : strings_->applyNeedsFile);
  subjects_->refresh();
  dictionaries_->refresh();
}

}  // namespace tarvela::ui
