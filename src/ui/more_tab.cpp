/*
 * Lays out the cards of the section and routes their buttons: pages, dialogs, the clipboard and
 * the dictionaries are handled here, while a language switch and clearing everything are only
 * signalled to the outside. The constructor registers text setters in translations_, and
 * setLanguage() applies them again with another string table. The language pair and the data
 * status line depend on state as well as language, so they stay out of that list and setLanguage()
 * refreshes them separately. Click handlers read language_ when they run, so whatever they open
 * follows the language of that moment.
 */
#include "ui/more_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/desktop/preferences_store.h"
#include "ui/contact_dialog.h"
#include "ui/dialogs.h"
#include "ui/info_viewer.h"
#include "ui/platform.h"
#include "ui/routes.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

namespace {

// A card with its heading, the entry `heading` of the table.
QFrame* makeCard(QString Strings::* heading, Translations& translations, const Strings& now, QWidget* parent,
                 QVBoxLayout*& body) {
  // The card is returned for the page layout, while body hands back its inner layout, already
  // holding the heading, for the caller to fill.
  auto* card = new QFrame(parent);
  card->setProperty("role", QStringLiteral("card"));
  body = new QVBoxLayout(card);
  body->setContentsMargins(20, 16, 20, 18);
  body->setSpacing(10);
  auto* title = new QLabel(card);
  title->setProperty("role", QStringLiteral("heading"));
  body->addWidget(title);
  // The heading also names the card for assistive tools, so both are set from the same entry. The
  // lambda keeps the member pointer, not the text, which lets it read the entry from whichever
  // table it is given.
  translations.add(now, [card, title, heading](const Strings& s) {
    card->setAccessibleName(s.*heading);
    title->setText(s.*heading);
  });
  return card;
}

// A button whose text is the entry `text` of the table.
QPushButton* makeTranslatedButton(const QString& objectName, QString Strings::* text, const QString& role,
                                  Translations& translations, const Strings& now, QWidget* parent) {
  // Created without text: the setter registered below is what supplies it, at first and after a
  // language change.
  auto* button = makeButton(objectName, QString(), role, parent);
  translations.add(now, [button, text](const Strings& s) { setButtonText(button, s.*text); });
  return button;
}

QString languageCode(Language language) { return language == Language::it ? QStringLiteral("IT") : QStringLiteral("EN"); }
QString languageName(Language language) {
  return language == Language::it ? QStringLiteral("Italiano") : QStringLiteral("English");
}

}  // namespace

// Only the path varies with the language. Being static, it can be used without a tab.
QUrl MoreTab::productAddress(Language language) {
  return QUrl(QStringLiteral("https://tarvela.app") + routePath(Route::tool, language));
}

MoreTab::MoreTab(Language language, desktop::PreferencesStore& preferences, const QUrl& contactEndpoint,
                 QWidget* parent)
    : QWidget(parent), language_(language), preferences_(preferences), contactEndpoint_(contactEndpoint) {
  const Strings& s = strings(language);
  Translations& t = translations_;
  setObjectName(QStringLiteral("moreTab"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  auto* title = new QLabel(this);
  title->setProperty("role", QStringLiteral("title"));
  t.add(s, [title](const Strings& now) { title->setText(now.moreTitle); });
  page->addWidget(title);

  // Language: the current one in bold, the other one a link.
  QVBoxLayout* body = nullptr;
  // Each makeCard() call points body at the new card's layout, so the body->add calls that follow
  // fill the card made last. Moving such a call past the next makeCard() would put its content in
  // the wrong card.
  page->addWidget(makeCard(&Strings::language, t, s, this, body));
  auto* group = new QWidget(this);
  group->setObjectName(QStringLiteral("languageGroup"));
  t.add(s, [group](const Strings& now) { group->setAccessibleName(now.languageGroup); });
  languages_ = new QHBoxLayout(group);
  languages_->setContentsMargins(0, 0, 0, 0);
  languages_->setSpacing(12);
  currentLanguage_ = new QLabel(group);
  currentLanguage_->setObjectName(QStringLiteral("languageCurrent"));
  otherLanguage_ = makeButton(QStringLiteral("languageSwitch"), QString(), QStringLiteral("link"), group);
  // The other language is worked out at the click, not at connection time, so the button stays
  // right after a switch. The tab does not change itself here; it waits for setLanguage().
  connect(otherLanguage_, &QPushButton::clicked, this, [this] { emit languageSwitchRequested(otherLanguage()); });
  // The stretch goes in first and stays last, because showLanguages() inserts its two widgets at
  // positions 0 and 1 before it.
  languages_->addStretch(1);
  showLanguages();
  body->addWidget(group);

  // Help.
  page->addWidget(makeCard(&Strings::help, t, s, this, body));
  auto* help = new QHBoxLayout;
  help->setSpacing(10);
  auto* guide = makeTranslatedButton(QStringLiteral("guide"), &Strings::guide, QString(), t, s, this);
  auto* support = makeTranslatedButton(QStringLiteral("support"), &Strings::support, QString(), t, s, this);
  auto* contact = makeTranslatedButton(QStringLiteral("contact"), &Strings::contact, QString(), t, s, this);
  // Built without makeTranslatedButton() because its accessible name comes from a different entry
  // than its visible text.
  auto* recommendButton = makeButton(QStringLiteral("recommend"), QString(), QStringLiteral("primary"), this);
  t.add(s, [recommendButton](const Strings& now) {
    recommendButton->setText(now.recommend);
    recommendButton->setAccessibleName(now.recommendName);
  });
  connect(guide, &QPushButton::clicked, this, [this] { openPage(Route::guides); });
  connect(support, &QPushButton::clicked, this, [this] { openPage(Route::support); });
  connect(contact, &QPushButton::clicked, this, [this] { openContact(QStringLiteral("contact")); });
  connect(recommendButton, &QPushButton::clicked, this, &MoreTab::recommend);
  for (QPushButton* button : {guide, support, contact, recommendButton}) help->addWidget(button);
  help->addStretch(1);
  body->addLayout(help);

  // Information.
  page->addWidget(makeCard(&Strings::information, t, s, this, body));
  auto* info = new QHBoxLayout;
  info->setSpacing(18);
  // The program keeps no cookies: what it stores is told on the privacy page.
  struct PageLink {
    Route route;
    const char* name;
    // A function rather than a member pointer, because these labels sit in the nested nav member,
    // which a pointer to a member of Strings cannot reach.
    QString (*label)(const Strings&);
  };
  const PageLink pages[] = {
      {Route::terms, "terms", [](const Strings& now) { return now.nav.terms; }},
      {Route::privacy, "privacy", [](const Strings& now) { return now.nav.privacy; }},
      {Route::verify, "verify", [](const Strings& now) { return now.nav.verify; }}};
  for (const PageLink& page : pages) {
    auto* link = makeButton(QLatin1String(page.name), QString(), QStringLiteral("link"), this);
    // The label function and, below, the route are captured by value: page refers to an array that
    // is gone once the constructor returns, while the setter and the click handler run later.
    t.add(s, [link, label = page.label](const Strings& now) { setButtonText(link, label(now)); });
    connect(link, &QPushButton::clicked, this, [this, route = page.route] { openPage(route); });
    info->addWidget(link);
  }
  auto* notices =
      makeTranslatedButton(QStringLiteral("notices"), &Strings::thirdPartyNotices, QStringLiteral("link"), t, s, this);
  connect(notices, &QPushButton::clicked, this, &MoreTab::openNotices);
  info->addWidget(notices);
  info->addStretch(1);
  body->addLayout(info);

  // Data.
  page->addWidget(makeCard(&Strings::data, t, s, this, body));
  auto* data = new QHBoxLayout;
  data->setSpacing(10);
  auto* dictionaries =
      makeTranslatedButton(QStringLiteral("clearDictionaries"), &Strings::clearDictionaries, QString(), t, s, this);
  auto* clearAll = makeTranslatedButton(QStringLiteral("clearAll"), &Strings::clearAll, QStringLiteral("danger"), t, s, this);
  connect(dictionaries, &QPushButton::clicked, this, &MoreTab::clearDictionaries);
  // One signal forwarded to another: nothing is asked or deleted in this class.
  connect(clearAll, &QPushButton::clicked, this, &MoreTab::clearEverythingRequested);
  data->addWidget(dictionaries);
  data->addWidget(clearAll);
  data->addStretch(1);
  body->addLayout(data);
  dataStatus_ = new QLabel(this);
  dataStatus_->setObjectName(QStringLiteral("dataStatus"));
  dataStatus_->setWordWrap(true);
  // Takes no room in the card until clearDictionaries() has an outcome to show.
  dataStatus_->hide();
  body->addWidget(dataStatus_);

  auto* trademarks = new QLabel(this);
  trademarks->setProperty("role", QStringLiteral("muted"));
  trademarks->setWordWrap(true);
  auto* maker = new QLabel(this);
  maker->setProperty("role", QStringLiteral("muted"));
  t.add(s, [trademarks, maker](const Strings& now) {
    trademarks->setText(now.trademarks);
    maker->setText(now.makerLine);
  });
  page->addWidget(trademarks);
  page->addWidget(maker);
  page->addStretch(1);
}

void MoreTab::setLanguage(Language language) {
  // Must come before showLanguages(), which reads language_ directly and through otherLanguage().
  language_ = language;
  const Strings& s = strings(language);
  translations_.apply(s);
  showLanguages();
  // dataStatusText_ is empty until dictionaries have been cleared or failed to clear. It holds a
  // function of the table, not a finished string, so the last outcome can be shown again in the
  // new language.
  if (dataStatusText_) dataStatus_->setText(dataStatusText_(s));
}

// Takes the tool page's path in the current language, maps it to its counterpart and reads the
// language back from that, so the pairing of languages stays with the route functions.
Language MoreTab::otherLanguage() const {
  return languageOfPath(otherLanguagePath(routePath(Route::tool, language_)));
}

void MoreTab::showLanguages() {
  // The current language in bold, the other one a link; Italian first.
  currentLanguage_->setText(languageCode(language_));
  currentLanguage_->setAccessibleDescription(languageName(language_));
  const Language other = otherLanguage();
  otherLanguage_->setText(languageCode(other));
  otherLanguage_->setToolTip(languageName(other));
  otherLanguage_->setAccessibleName(languageName(other));
  // Both widgets leave the layout before being put back, otherwise positions 0 and 1 would count
  // the old entries. They remain children of the group, and on the first call, when neither is in
  // the layout yet, removal does nothing.
  languages_->removeWidget(currentLanguage_);
  languages_->removeWidget(otherLanguage_);
  const bool italianFirst = language_ == Language::it;
  // With Italian current the row is the IT label, then the EN link; with English current it is the
  // IT link, then the EN label. The codes keep their places and only the widget roles swap. The
  // cast gives both branches of the conditional a common type.
  languages_->insertWidget(0, italianFirst ? static_cast<QWidget*>(currentLanguage_) : otherLanguage_);
  languages_->insertWidget(1, italianFirst ? static_cast<QWidget*>(otherLanguage_) : currentLanguage_);
}

void MoreTab::openPage(Route route) {
  // Each press creates another viewer, which is given the language at that moment.
  auto* viewer = new InfoViewer(language_, window());
  viewer->showPage(routePath(route, language_));
  viewer->show();
}

void MoreTab::openNotices() {
  auto* viewer = new InfoViewer(language_, window());
  viewer->showNotices();
  viewer->show();
}

void MoreTab::openContact(const QString& kind) {
  // The kind selects between the plain contact request and the recommendation; the rest of the
  // dialog's input is the same for both.
  auto* dialog = new ContactDialog(kind, language_, contactEndpoint_, productAddress(language_), window());
  dialog->open();
}

// Opens the recommendation dialog and also copies a share text to the clipboard. The guard
// searches by type, so a dialog opened by the contact button counts too while it exists under this
// window.
void MoreTab::recommend() {
  // One recommendation at a time: a press while its dialog is open is ignored.
  if (window()->findChild<ContactDialog*>()) return;
  const Strings& s = strings(language_);
  // Clears an earlier outcome from the feedback line before the new one is known.
  emit feedback(nullptr);
  openContact(QStringLiteral("recommend"));
  QUrl address = productAddress(language_);
  address.setQuery(QStringLiteral("ref=condivisione"));
  // The copied text is the share sentence, one space and the product address with its ref query.
  // The clipboard result alone decides the feedback, whatever happens in the dialog.
  const bool copied = platform::copyText(s.recommendShareText + QLatin1Char(' ') + address.toString());
  emit feedback(textOf(copied ? &Strings::recommendCopied : &Strings::recommendFailed));
}

void MoreTab::clearDictionaries() {
  const Strings& s = strings(language_);
  // Declining ends here, with the stored dictionaries and any earlier status line unchanged.
  if (!dialogs::confirm(this, s.clearDictionariesQuestion, s.clearDictionaries, s.cancel)) return;
  const bool removed = preferences_.deleteAllDictionaries();
  dataStatusText_ = textOf(removed ? &Strings::dictionariesCleared : &Strings::dictionariesFailed);
  dataStatus_->setText(dataStatusText_(s));
  // The role follows the outcome and may differ from the previous run. Qt does not restyle a
  // widget when a dynamic property changes, so the unpolish and polish below make style rules on
  // role apply again.
  dataStatus_->setProperty("role", removed ? QStringLiteral("status") : QStringLiteral("alert"));
  dataStatus_->style()->unpolish(dataStatus_);
  dataStatus_->style()->polish(dataStatus_);
  dataStatus_->show();
}

}  // namespace tarvela::ui
