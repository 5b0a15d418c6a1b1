// The contact dialog of the More tab (kind "contact" or "recommend"): e-mail,
// message and privacy consent, sent as one JSON request to the maker's
// contact service. It is the only network connection the program makes.
//
// The request carries no credentials or cookies, bypasses caches and gives
// up after 20 seconds. Only a reply that confirms the message (ok with a
// UUID id) counts as delivered; anything else keeps the typed text and asks
// to retry.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <QUrl>

#include "app/desktop/contact_request.h"
#include "core/language.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace tarvela::ui {

class ContactDialog : public QDialog {
  Q_OBJECT

 public:
  // `kind` is "contact" or "recommend"; `endpoint` the contact service.
  ContactDialog(const QString& kind, Language language, const QUrl& endpoint, const QUrl& productAddress,
                QWidget* parent = nullptr);

 signals:
  // A request finished: delivered or not (for tests and the status line).
  void requestFinished(bool delivered);

 private:
  void send();
  void setSending(bool sending);
  void refreshSend();

  QString kind_;
  Language language_;
  QUrl endpoint_;
  desktop::ContactRequests requests_;
  QNetworkAccessManager* network_;
  bool sending_ = false;

  QStackedWidget* pages_;
  QLineEdit* email_;
  QPlainTextEdit* message_;
  QCheckBox* privacy_;
  QPushButton* send_;
  QLabel* alert_;
};

}  // namespace tarvela::ui
