// The "Add names" part of the Reduce settings: a link that opens the box
// with the subjects and their proposed variants (SubjectsCard), the
// additional entries to mask with the button that applies them to the
// current document, and the local dictionaries (DictionariesCard).
//
// The entries reach detection only when applied or with the next file; the
// apply button is disabled without a file or while processing runs, and a
// hint then says why.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvela::desktop {
class DocumentController;
class PreferencesStore;
}  // namespace tarvela::desktop

namespace tarvela::ui {

struct Strings;
class DictionariesCard;
class SubjectsCard;

class NamesBox : public QWidget {
  Q_OBJECT

 public:
  NamesBox(const Strings& strings, desktop::PreferencesStore& store, desktop::DocumentController& controller,
           QWidget* parent = nullptr);

  // Shows the controller's state (call on each of its changes).
  void refresh();
  // Shows every text in the language of `strings`; what was typed stays.
  void retranslate(const Strings& strings);

 private:
  const Strings* strings_;
  desktop::DocumentController& controller_;
  bool open_ = false;
  QPushButton* toggle_;
  QWidget* body_;
  SubjectsCard* subjects_;
  QLabel* entriesLabel_;
  QPlainTextEdit* entries_;
  QLabel* entriesHint_;
  QPushButton* apply_;
  QLabel* applyHint_;
  DictionariesCard* dictionaries_;
};

}  // namespace tarvela::ui
