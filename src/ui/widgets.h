// Small constructors for the widgets every screen builds the same way: a
// push button with its object name (for tests), accessible name and style
// role, a button's text with its accessible name, and a plain-text,
// word-wrapping label with its role; and two small helpers the screens
// share: a tooltip naming its shortcut, and scrolling a message into view.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTimer>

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

// A label's text followed by its shortcut, as tooltips show it: "Copy text (Ctrl+Shift+C)".
inline QString withShortcut(const QString& text, const QKeySequence& keys) {
  return text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Scrolls the section so that a widget just shown is in view (once the
// layout has placed it).
inline void bringIntoView(QWidget* widget) {
  QTimer::singleShot(0, widget, [widget] {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(parent)) {
        area->ensureWidgetVisible(widget, 0, 24);
        return;
      }
    }
  });
}

}  // namespace tarvela::ui
