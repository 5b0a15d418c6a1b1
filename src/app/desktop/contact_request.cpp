/*
 * Checks a contact form, writes it as JSON and judges the service's reply. ContactRequests::body
 * does not validate, so a caller runs contactFormComplete first; both trim the e-mail and the
 * message, so the limits apply to the text as sent.
 */
#include "app/desktop/contact_request.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

namespace tarvela::desktop {

bool contactFormComplete(const ContactForm& form) {
  static const QRegularExpression emailShape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
  const QString email = form.email.trimmed();
  const qsizetype messageLength = form.message.trimmed().size();
  return form.privacy && !email.isEmpty() && email.size() <= kContactEmailMax && emailShape.match(email).hasMatch() &&
         messageLength >= kContactMessageMin && messageLength <= kContactMessageMax;
}

bool isUuidV4(const QString& text) {
  static const QRegularExpression shape(
      QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-4[0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}$"));
  return shape.match(text).hasMatch();
}

bool contactReplyAccepted(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject reply = document.object();
  // Comparing with QJsonValue(true) demands a JSON boolean, so 1 or "true" is refused.
  return reply.value(QLatin1String("ok")) == QJsonValue(true) && reply.value(QLatin1String("id")).isString() &&
         isUuidV4(reply.value(QLatin1String("id")).toString());
}

QByteArray ContactRequests::body(const ContactForm& form) {
  const bool same = !lastId_.isEmpty() && form.kind == last_.kind && form.lang == last_.lang &&
                    form.email == last_.email && form.message == last_.message && form.privacy == last_.privacy;
  // Decided before last_ is overwritten. The first call has no id yet and therefore creates one.
  if (!same) lastId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  last_ = form;
  QJsonObject request;
  request.insert(QLatin1String("id"), lastId_);
  request.insert(QLatin1String("kind"), form.kind);
  request.insert(QLatin1String("lang"), form.lang);
  request.insert(QLatin1String("email"), form.email.trimmed());
  request.insert(QLatin1String("message"), form.message.trimmed());
  request.insert(QLatin1String("privacy"), form.privacy);
  return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

}  // namespace tarvela::desktop
