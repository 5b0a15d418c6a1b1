// The local dictionaries card of the "Add names" box: the user's two lists
// (subjects and additional entries) saved under a client or case name on
// this computer, and chosen again for later documents.
//
// The selector offers the personal dictionary (the unnamed one) and every
// named dictionary saved. "Use" and "Delete" act on the selected one when it
// is stored; "Use" replaces both lists and analyses the current file again;
// "Delete" asks first. "Save" stores the lists' lines and the confirmed
// names (the real values behind the person and company Placeholders of the
// protected output) under the name typed; "New dictionary" empties the
// selection, the name and both lists. Every outcome is one message line;
// a failure of the store leaves the stored dictionaries as they were and
// the selector is read again from the store.
//
// The selector is read again whenever the card is shown, so a "Clear
// dictionaries" of the More tab is reflected at once.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>
#include <QStringList>
#include <vector>

#include "app/desktop/preferences_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvela::desktop {
class DocumentController;
}

namespace tarvela::ui {

struct Strings;

class DictionariesCard : public QFrame {
  Q_OBJECT

 public:
  DictionariesCard(const Strings& strings, desktop::PreferencesStore& store, desktop::DocumentController& controller,
                   QWidget* parent = nullptr);

  // Shows the controller's state (call on each of its changes).
  void refresh();
  // Shows every text in the language of `strings`, the message shown too;
  // the selection and the name typed stay.
  void retranslate(const Strings& strings);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the stored dictionaries and selects `name` (the personal
  // dictionary when it is not listed).
  void reloadSelector(const QString& name);
  QString selectedName() const;
  const desktop::SavedDictionary* selectedDictionary() const;
  void useSelected();
  void deleteSelected();
  void startNew();
  void save();
  // The outcome line, one entry of the table; null hides it.
  void setMessage(QString Strings::* text, bool failure);

  const Strings* strings_;
  desktop::PreferencesStore& store_;
  desktop::DocumentController& controller_;
  std::vector<desktop::SavedDictionary> stored_;
  QStringList confirmedNames_;
  quint64 namesSerial_ = ~quint64(0);

  QString Strings::* messageKey_ = nullptr;

  QLabel* title_;
  QLabel* selectorLabel_;
  QComboBox* selector_;
  QPushButton* use_;
  QPushButton* delete_;
  QPushButton* new_;
  QLabel* selectHint_;
  QLineEdit* name_;
  QLabel* namesTitle_;
  QLabel* names_;
  QPushButton* save_;
  QLabel* saveHint_;
  QLabel* localOnly_;
  QLabel* whatIsSaved_;
  QLabel* message_;
};

}  // namespace tarvela::ui
