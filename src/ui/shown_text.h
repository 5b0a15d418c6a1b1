// Texts on screen that follow the interface language: instead of the
// finished text, a widget keeps how to make it from a string table, and
// makes it again from the new table when the language changes.
//
// Thread-safety: plain values; GUI thread use only, like the tables.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ui/strings.h"

namespace tarvela::ui {

using ShownText = std::function<QString(const Strings&)>;

// The text of one entry of the table.
inline ShownText textOf(QString Strings::* key) {
  return [key](const Strings& s) { return s.*key; };
}

// A text that is already final (a name, or a failure message made when the
// failure happened): the same in every language.
inline ShownText fixedText(QString text) {
  return [text = std::move(text)](const Strings&) { return text; };
}

// A text a child widget reported already made: when it is one of the
// entries `keys` of `table`, it follows the language from now on.
inline ShownText textFrom(const Strings& table, const QString& text,
                          std::initializer_list<QString Strings::*> keys) {
  for (QString Strings::* key : keys) {
    if (table.*key == text) return textOf(key);
  }
  return fixedText(text);
}

// The fixed texts of a screen (labels, buttons, accessible names), kept as
// the steps that set them so that all can be set again from another table.
class Translations {
 public:
  using Step = std::function<void(const Strings&)>;

  // Runs `step` with `current` now, and again with each table applied later.
  void add(const Strings& current, Step step) {
    step(current);
    steps_.push_back(std::move(step));
  }
  void apply(const Strings& strings) const {
    for (const Step& step : steps_) step(strings);
  }

 private:
  std::vector<Step> steps_;
};

}  // namespace tarvela::ui
