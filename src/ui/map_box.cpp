/*
 * Drives a collapsible passphrase form that turns a click or the Return key into a request for the
 * Map file. Typing and readiness changes both pass through refresh(), which gates the save button,
 * while submit() checks again and ends in either refused or saveRequested. The box encrypts
 * nothing itself: its owner answers the request and calls saved() to empty and close the form.
 */
#include "ui/map_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/strings.h"

namespace tarvela::ui {

namespace {
constexpr int kMinPassphrase = 8;  // UTF-16 code units, as the Map file counts them
}

MapBox::MapBox(const Strings& strings, QWidget* parent) : QFrame(parent), strings_(&strings) {
  setObjectName(QStringLiteral("mapBox"));
  setProperty("role", QStringLiteral("inset"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);
  hint_ = new QLabel(this);
  hint_->setObjectName(QStringLiteral("mapHint"));
  hint_->setWordWrap(true);
  hint_->setTextFormat(Qt::PlainText);
  layout->addWidget(hint_);

  open_ = new QPushButton(this);
  open_->setObjectName(QStringLiteral("mapOpen"));
  open_->setProperty("role", QStringLiteral("link"));
  open_->setCursor(Qt::PointingHandCursor);
  layout->addWidget(open_, 0, Qt::AlignLeft);

  form_ = new QWidget(this);
  auto* row = new QHBoxLayout(form_);
  row->setContentsMargins(0, 0, 0, 0);
  passphrase_ = new QLineEdit(form_);
  passphrase_->setObjectName(QStringLiteral("passphrase"));
  passphrase_->setEchoMode(QLineEdit::Password);
  // A new secret: keep it out of input-method history and prediction.
  passphrase_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                   Qt::ImhNoAutoUppercase);
  save_ = new QPushButton(form_);
  save_->setObjectName(QStringLiteral("mapSave"));
  save_->setProperty("role", QStringLiteral("primary"));
  row->addWidget(passphrase_, 1);
  row->addWidget(save_);
  layout->addWidget(form_);
  form_->hide();

  connect(open_, &QPushButton::clicked, this, [this] {
    // Closing the form through this link keeps the typed text; only saved() empties it.
    form_->setVisible(!form_->isVisible());
    if (form_->isVisible()) passphrase_->setFocus();
  });
  connect(passphrase_, &QLineEdit::textChanged, this, &MapBox::refresh);
  connect(passphrase_, &QLineEdit::returnPressed, this, &MapBox::submit);
  connect(save_, &QPushButton::clicked, this, &MapBox::submit);
  retranslate(strings);
  refresh();
}

void MapBox::retranslate(const Strings& strings) {
  strings_ = &strings;
  hint_->setText(strings.mapHint);
  for (QPushButton* button : {open_, save_}) {
    button->setText(strings.saveMap);
    button->setAccessibleName(strings.saveMap);
  }
  passphrase_->setPlaceholderText(strings.passPlaceholder);
  passphrase_->setAccessibleName(strings.passLabel);
}

void MapBox::setReady(bool ready) {
  ready_ = ready;
  refresh();
}

void MapBox::saved() {
  // Clearing emits textChanged, so refresh() runs and disables the save button again.
  passphrase_->clear();
  form_->hide();
}

// Seven code units leave the button disabled, eight enable it once ready_ is true; a character
// outside the basic plane counts as two.
void MapBox::refresh() { save_->setEnabled(ready_ && passphrase_->text().size() >= kMinPassphrase); }

// Return in the field arrives here even while the button is disabled, so readiness and length are
// checked again.
void MapBox::submit() {
  if (!ready_) return;
  const QString passphrase = passphrase_->text();
  if (passphrase.size() < kMinPassphrase) {
    emit refused(strings_->passTooShort);
    return;
  }
  // Eight spaces pass the length check and are refused here. Trimming serves this test only: the
  // passphrase is emitted exactly as typed.
  if (passphrase.trimmed().isEmpty()) {
    emit refused(strings_->passBlank);
    return;
  }
  emit saveRequested(passphrase);
}

}  // namespace tarvela::ui
