// The contact request sent to the maker's contact service from the More tab,
// and the check of its reply.
//
// A request is a JSON object {id, kind, lang, email, message, privacy}. The
// id is a random version-4 UUID, kept while the other fields stay the same,
// so that resending the same message after a failure repeats its id and the
// service can recognise the duplicate.
//
// Thread-safety: a ContactRequests object belongs to one thread. Never throws.
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvela::desktop {

struct ContactForm {
  QString kind;     // "contact" or "recommend"
  QString lang;     // "it" or "en"
  QString email;    // as typed; trimmed in the request
  QString message;  // as typed; trimmed in the request
  bool privacy = false;
};

inline constexpr int kContactEmailMax = 254;
inline constexpr int kContactMessageMin = 10;
inline constexpr int kContactMessageMax = 3500;

// True when the form may be sent: an e-mail address of at most 254
// characters, a message of 10 to 3,500 characters, and the privacy consent.
bool contactFormComplete(const ContactForm& form);

// True for the canonical text form of a version-4 UUID.
bool isUuidV4(const QString& text);

// True when a reply body is JSON with `ok` true and a version-4 UUID `id`.
bool contactReplyAccepted(const QByteArray& body);

class ContactRequests {
 public:
  // The JSON body for the form; reuses the previous id when nothing changed.
  QByteArray body(const ContactForm& form);

 private:
  ContactForm last_;
  QString lastId_;
};

}  // namespace tarvela::desktop
