// The map box of the result card (shown while protecting): the hint that
// the Restore section puts the real data back, and the encrypted map
// download: a link that opens a hidden passphrase field and the button that
// asks for the Map file.
//
// The box checks the passphrase before asking: at least 8 characters (the
// button stays disabled until then) and not only spaces. It never keeps the
// passphrase beyond the field, which is emptied once the map is saved.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvela::ui {

struct Strings;

class MapBox : public QFrame {
  Q_OBJECT

 public:
  explicit MapBox(const Strings& strings, QWidget* parent = nullptr);

  // Shows every text in the language of `strings`; the passphrase typed stays.
  void retranslate(const Strings& strings);

  // The outputs are enabled and no map is being encrypted.
  void setReady(bool ready);
  // The map was saved: the field is emptied and closed.
  void saved();

 signals:
  void saveRequested(const QString& passphrase);
  // The passphrase cannot be used; the message says why.
  void refused(const QString& message);

 private:
  void refresh();
  void submit();

  const Strings* strings_;
  QLabel* hint_;
  QPushButton* open_;
  QWidget* form_;
  QLineEdit* passphrase_;
  QPushButton* save_;
  bool ready_ = false;
};

}  // namespace tarvela::ui
