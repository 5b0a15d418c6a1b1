// The contact request: form checks, id reuse, reply acceptance.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "app/desktop/contact_request.h"

using namespace tarvela::desktop;

// Checks the stages of a contact request: whether a filled-in form may be sent, which JSON body it
// becomes, and whether a reply counts as a confirmation. The form and reply checks are called with
// their input alone, so they run from data tables. The body comes from a ContactRequests object
// that remembers the id between calls, so that test keeps asking the same object. No network is
// involved.
class ContactRequestTest : public QObject {
  Q_OBJECT

 private slots:
  void formIsCompleteOnlyWithinTheLimits_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("messageLength");
    QTest::addColumn<bool>("privacy");
    QTest::addColumn<bool>("complete");
    QTest::newRow("valid") << "a@b.it" << 10 << true << true;
    // Both limits are inclusive: 10 and 3500 characters pass, 9 and 3501 fail.
    QTest::newRow("9 characters") << "a@b.it" << 9 << true << false;
    QTest::newRow("3,500 characters") << "a@b.it" << 3500 << true << true;
    QTest::newRow("3,501 characters") << "a@b.it" << 3501 << true << false;
    // From here on the message has 20 characters, well inside the limits, so the fault named in
    // the row must be what refuses the form.
    QTest::newRow("no consent") << "a@b.it" << 20 << false << false;
    QTest::newRow("no address") << "" << 20 << true << false;
    QTest::newRow("not an address") << "a.b.it" << 20 << true << false;
    // 250 letters plus the five characters of "@b.it" make an address of 255 characters.
    QTest::newRow("address too long") << QString(250, 'a') + "@b.it" << 20 << true << false;
  }
  void formIsCompleteOnlyWithinTheLimits() {
    QFETCH(QString, email);
    QFETCH(int, messageLength);
    QFETCH(bool, privacy);
    QFETCH(bool, complete);
    const ContactForm form{"contact", "en", email, QString(messageLength, 'm'), privacy};
    QCOMPARE(contactFormComplete(form), complete);
  }

  void theSameFormKeepsItsIdAndAChangedOneGetsANewId() {
    ContactRequests requests;
    const ContactForm form{"contact", "it", " a@b.it ", " Buongiorno, una domanda. ", true};
    const QJsonObject first = QJsonDocument::fromJson(requests.body(form)).object();
    const QJsonObject again = QJsonDocument::fromJson(requests.body(form)).object();
    QVERIFY(isUuidV4(first.value("id").toString()));
    QCOMPARE(again.value("id"), first.value("id"));
    QCOMPARE(first.value("email").toString(), QStringLiteral("a@b.it"));
    QCOMPARE(first.value("message").toString(), QStringLiteral("Buongiorno, una domanda."));
    QCOMPARE(first.value("kind").toString(), QStringLiteral("contact"));
    QCOMPARE(first.value("lang").toString(), QStringLiteral("it"));
    QCOMPARE(first.value("privacy").toBool(), true);
    ContactForm changed = form;
    // The mark lands after the trailing space, so the trimmed message becomes "Buongiorno, una
    // domanda. !" and still differs from the first one.
    changed.message += QStringLiteral("!");
    QVERIFY(QJsonDocument::fromJson(requests.body(changed)).object().value("id") != first.value("id"));
  }

  void onlyAConfirmingReplyIsAccepted_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("confirmed") << QByteArray(R"({"ok":true,"id":"3f2b8c1e-9a4d-4e7b-8c2a-1d2e3f4a5b6c"})") << true;
    QTest::newRow("not ok") << QByteArray(R"({"ok":false,"id":"3f2b8c1e-9a4d-4e7b-8c2a-1d2e3f4a5b6c"})") << false;
    QTest::newRow("ok as string") << QByteArray(R"({"ok":"true","id":"3f2b8c1e-9a4d-4e7b-8c2a-1d2e3f4a5b6c"})") << false;
    // Differs from the confirmed row in one digit: the third group starts with 1 instead of 4, the
    // place where a UUID holds its version.
    QTest::newRow("version 1 id") << QByteArray(R"({"ok":true,"id":"3f2b8c1e-9a4d-1e7b-8c2a-1d2e3f4a5b6c"})") << false;
    QTest::newRow("no id") << QByteArray(R"({"ok":true})") << false;
    QTest::newRow("not json") << QByteArray("<html>ok</html>") << false;
  }
  void onlyAConfirmingReplyIsAccepted() {
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QCOMPARE(contactReplyAccepted(body), accepted);
  }
};

QTEST_GUILESS_MAIN(ContactRequestTest)
#include "contact_request_test.moc"
