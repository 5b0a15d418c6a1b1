/*
 * Builds a contact form, posts it once as JSON and shows how that went. Edits to the fields lead
 * to refreshSend, which enables the button only while the form is complete and no request is
 * running. send gathers the fields, locks them through setSending and posts them; the finished
 * handler unlocks them, then either switches to the received page or shows the alert under the
 * kept text. sending_ ties these steps together, so it has to change before the button is
 * refreshed.
 */
#include "ui/contact_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/info_viewer.h"
#include "ui/routes.h"
#include "ui/strings.h"

namespace tarvela::ui {

namespace {

// In milliseconds, so 20 seconds. Qt applies it to time without transferred bytes, so a reply that
// keeps arriving restarts the count.
constexpr int kRequestTimeoutMs = 20000;

}  // namespace

ContactDialog::ContactDialog(const QString& kind, Language language, const QUrl& endpoint,
                             const QUrl& productAddress, QWidget* parent)
    : QDialog(parent), kind_(kind), language_(language), endpoint_(endpoint) {
  const Strings& s = strings(language);
  const bool recommend = kind == QLatin1String("recommend");
  setObjectName(QStringLiteral("contactDialog"));
  setWindowTitle(recommend ? s.recommendTitle : s.contactTitle);
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumWidth(480);
  network_ = new QNetworkAccessManager(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 20, 22, 16);
  layout->setSpacing(14);
  auto* title = new QLabel(windowTitle(), this);
  title->setProperty("role", QStringLiteral("heading"));
  layout->addWidget(title);

  pages_ = new QStackedWidget(this);
  auto* form = new QWidget(pages_);
  auto* fields = new QVBoxLayout(form);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setSpacing(8);
  auto* emailLabel = new QLabel(s.email, form);
  emailLabel->setProperty("role", QStringLiteral("strong"));
  email_ = new QLineEdit(form);
  email_->setObjectName(QStringLiteral("contactEmail"));
  email_->setAccessibleName(s.email);
  email_->setMaxLength(desktop::kContactEmailMax);
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  auto* messageLabel = new QLabel(s.message, form);
  messageLabel->setProperty("role", QStringLiteral("strong"));
  message_ = new QPlainTextEdit(form);
  message_->setObjectName(QStringLiteral("contactMessage"));
  message_->setAccessibleName(s.message);
  message_->setTabChangesFocus(true);
  // Fixes the box at about four text lines plus 20 pixels for frame and margins; a line spacing of
  // 16 gives 84 pixels.
  message_->setFixedHeight(message_->fontMetrics().lineSpacing() * 4 + 20);
  if (recommend) message_->setPlainText(s.recommendMessage + QLatin1Char(' ') + productAddress.toString());
  auto* consent = new QHBoxLayout;
  consent->setSpacing(0);
  privacy_ = new QCheckBox(s.privacyRead, form);
  privacy_->setObjectName(QStringLiteral("contactPrivacy"));
  // The checkbox shows only the first part of the sentence and the link label the rest, so the
  // accessible name joins both for screen readers.
  privacy_->setAccessibleName(s.privacyRead + s.privacyLink);
  // The label is rich text, so the translated words are escaped to keep a < or & in them from
  // being read as markup.
  auto* privacyLink = new QLabel(QStringLiteral("<a href=\"privacy\">%1</a>").arg(s.privacyLink.toHtmlEscaped()), form);
  privacyLink->setObjectName(QStringLiteral("contactPrivacyLink"));
  // The href is only a marker: QLabel emits linkActivated instead of opening it, and the page
  // address comes from routePath in the dialog's language.
  connect(privacyLink, &QLabel::linkActivated, this, [this] {
    auto* viewer = new InfoViewer(language_, this);
    viewer->showPage(routePath(Route::privacy, language_));
    viewer->show();
  });
  consent->addWidget(privacy_);
  consent->addWidget(privacyLink);
  consent->addStretch(1);
  alert_ = new QLabel(s.deliveryFailed, form);
  alert_->setObjectName(QStringLiteral("contactAlert"));
  alert_->setProperty("role", QStringLiteral("alert"));
  alert_->hide();
  fields->addWidget(emailLabel);
  fields->addWidget(email_);
  fields->addWidget(messageLabel);
  fields->addWidget(message_);
  fields->addLayout(consent);
  fields->addWidget(alert_);

  auto* done = new QLabel(s.messageReceived, pages_);
  done->setObjectName(QStringLiteral("contactReceived"));
  done->setProperty("role", QStringLiteral("summary"));
  done->setAlignment(Qt::AlignCenter);
  // The order fixes the page numbers: the form is index 0 and shown first, the confirmation is
  // index 1, which send's handler selects.
  pages_->addWidget(form);
  pages_->addWidget(done);
  layout->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(s.close, this);
  close->setObjectName(QStringLiteral("contactClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  send_ = new QPushButton(s.send, this);
  send_->setObjectName(QStringLiteral("contactSend"));
  send_->setProperty("role", QStringLiteral("primary"));
  send_->setDefault(true);
  connect(send_, &QPushButton::clicked, this, &ContactDialog::send);
  buttons->addStretch(1);
  buttons->addWidget(close);
  buttons->addWidget(send_);
  layout->addLayout(buttons);

  connect(email_, &QLineEdit::textChanged, this, &ContactDialog::refreshSend);
  connect(message_, &QPlainTextEdit::textChanged, this, &ContactDialog::refreshSend);
  connect(privacy_, &QCheckBox::toggled, this, &ContactDialog::refreshSend);
  // Needed once by hand, because the recommend text was filled in before the signals were
  // connected and so triggered no refresh.
  refreshSend();
}

void ContactDialog::refreshSend() {
  const desktop::ContactForm form{kind_, QString(), email_->text(), message_->toPlainText(), privacy_->isChecked()};
  send_->setEnabled(!sending_ && desktop::contactFormComplete(form));
}

// Sets sending_ first, because refreshSend at the end reads it. Close stays enabled, so the user
// can leave while a request is running.
void ContactDialog::setSending(bool sending) {
  sending_ = sending;
  const Strings& s = strings(language_);
  email_->setEnabled(!sending);
  message_->setEnabled(!sending);
  privacy_->setEnabled(!sending);
  send_->setText(sending ? s.sending : s.send);
  refreshSend();
}

void ContactDialog::send() {
  // Any language other than Italian is sent as "en".
  const desktop::ContactForm form{kind_, language_ == Language::it ? QStringLiteral("it") : QStringLiteral("en"),
                                  email_->text(), message_->toPlainText(), privacy_->isChecked()};
  // Checked here again and not left to the button state, so a second call during a running request
  // does nothing.
  if (sending_ || !desktop::contactFormComplete(form)) return;
  setSending(true);
  alert_->hide();

  QNetworkRequest request(endpoint_);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Manual stops Qt from sending or storing cookies, and for authentication from reusing cached
  // credentials.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  request.setTransferTimeout(kRequestTimeoutMs);
  QNetworkReply* reply = network_->post(request, requests_.body(form));
  // With the dialog as context object, Qt drops this handler if the dialog is destroyed before the
  // reply finishes.
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // Deletion waits for the event loop, so the reply can still be read below, and it is not
    // destroyed inside its own signal.
    reply->deleteLater();
    const bool delivered =
        reply->error() == QNetworkReply::NoError && desktop::contactReplyAccepted(reply->readAll());
    // Unlocks on both outcomes and before the page changes, so after a failure the text can be
    // edited and sent again.
    setSending(false);
    if (delivered) {
      pages_->setCurrentIndex(1);
      send_->hide();
    } else {
      alert_->show();
    }
    emit requestFinished(delivered);
  });
}

}  // namespace tarvela::ui
