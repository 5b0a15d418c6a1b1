// Small constructors for the widgets every screen builds the same way: a
// push button with its object name (for tests), accessible name and style
// role, a button's text with its accessible name, and a plain-text,
// word-wrapping label with its role.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace tarvela::ui {

inline QPushButton* makeButton(const QString& objectName, const QString& text, const QString& role, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(objectName);
  button->setAccessibleName(text);
  if (!role.isEmpty()) button->setProperty("role", role);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A button's text, which is also its accessible name.
inline void setButtonText(QAbstractButton* button, const QString& text) {
  button->setText(text);
  button->setAccessibleName(text);
}

inline QLabel* makeLabel(const QString& objectName, const QString& role, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  if (!role.isEmpty()) label->setProperty("role", role);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace tarvela::ui
