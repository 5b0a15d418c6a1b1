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

QFrame* makeCard(const QString& heading, QWidget* parent, QVBoxLayout*& body) {
  auto* card = new QFrame(parent);
  card->setProperty("role", QStringLiteral("card"));
  card->setAccessibleName(heading);
  body = new QVBoxLayout(card);
  body->setContentsMargins(20, 16, 20, 18);
  body->setSpacing(10);
  auto* title = new QLabel(heading, card);
  title->setProperty("role", QStringLiteral("heading"));
  body->addWidget(title);
  return card;
}

}  // namespace

QUrl MoreTab::productAddress(Language language) {
  return QUrl(QStringLiteral("https://tarvela.app") + routePath(Route::tool, language));
}

MoreTab::MoreTab(Language language, desktop::PreferencesStore& preferences, const QUrl& contactEndpoint,
                 QWidget* parent)
    : QWidget(parent), language_(language), preferences_(preferences), contactEndpoint_(contactEndpoint) {
  const Strings& s = strings(language);
  setObjectName(QStringLiteral("moreTab"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  auto* title = new QLabel(s.moreTitle, this);
  title->setProperty("role", QStringLiteral("title"));
  page->addWidget(title);

  // Language: the current one in bold, the other one a link.
  QVBoxLayout* body = nullptr;
  page->addWidget(makeCard(s.language, this, body));
  auto* group = new QWidget(this);
  group->setObjectName(QStringLiteral("languageGroup"));
  group->setAccessibleName(s.languageGroup);
  auto* languages = new QHBoxLayout(group);
  languages->setContentsMargins(0, 0, 0, 0);
  languages->setSpacing(12);
  const Language other = languageOfPath(otherLanguagePath(routePath(Route::tool, language)));
  auto* current = new QLabel(language == Language::it ? QStringLiteral("IT") : QStringLiteral("EN"), group);
  current->setObjectName(QStringLiteral("languageCurrent"));
  current->setAccessibleDescription(language == Language::it ? QStringLiteral("Italiano") : QStringLiteral("English"));
  auto* otherButton = makeButton(QStringLiteral("languageSwitch"),
                                 other == Language::it ? QStringLiteral("IT") : QStringLiteral("EN"),
                                 QStringLiteral("link"), group);
  const QString otherName = other == Language::it ? QStringLiteral("Italiano") : QStringLiteral("English");
  otherButton->setToolTip(otherName);
  otherButton->setAccessibleName(otherName);
  connect(otherButton, &QPushButton::clicked, this, [this, other] { emit languageSwitchRequested(other); });
  if (language == Language::it) {
    languages->addWidget(current);
    languages->addWidget(otherButton);
  } else {
    languages->addWidget(otherButton);
    languages->addWidget(current);
  }
  languages->addStretch(1);
  body->addWidget(group);

  // Help.
  page->addWidget(makeCard(s.help, this, body));
  auto* help = new QHBoxLayout;
  help->setSpacing(10);
  auto* guide = makeButton(QStringLiteral("guide"), s.guide, QString(), this);
  auto* support = makeButton(QStringLiteral("support"), s.support, QString(), this);
  auto* contact = makeButton(QStringLiteral("contact"), s.contact, QString(), this);
  auto* recommendButton = makeButton(QStringLiteral("recommend"), s.recommend, QStringLiteral("primary"), this);
  recommendButton->setAccessibleName(s.recommendName);
  connect(guide, &QPushButton::clicked, this, [this] { openPage(Route::guides); });
  connect(support, &QPushButton::clicked, this, [this] { openPage(Route::support); });
  connect(contact, &QPushButton::clicked, this, [this] { openContact(QStringLiteral("contact")); });
  connect(recommendButton, &QPushButton::clicked, this, &MoreTab::recommend);
  for (QPushButton* button : {guide, support, contact, recommendButton}) help->addWidget(button);
  help->addStretch(1);
  body->addLayout(help);

  // Information.
  page->addWidget(makeCard(s.information, this, body));
  auto* info = new QHBoxLayout;
  info->setSpacing(18);
  // The program keeps no cookies: what it stores is told on the privacy page.
  const std::pair<Route, QString> pages[] = {
      {Route::terms, s.nav.terms}, {Route::privacy, s.nav.privacy}, {Route::verify, s.nav.verify}};
  const char* names[] = {"terms", "privacy", "verify"};
  for (int i = 0; i < 3; ++i) {
    auto* link = makeButton(QLatin1String(names[i]), pages[i].second, QStringLiteral("link"), this);
    const Route route = pages[i].first;
    connect(link, &QPushButton::clicked, this, [this, route] { openPage(route); });
    info->addWidget(link);
  }
  auto* notices = makeButton(QStringLiteral("notices"), s.thirdPartyNotices, QStringLiteral("link"), this);
  connect(notices, &QPushButton::clicked, this, &MoreTab::openNotices);
  info->addWidget(notices);
  info->addStretch(1);
  body->addLayout(info);

  // Data.
  page->addWidget(makeCard(s.data, this, body));
  auto* data = new QHBoxLayout;
  data->setSpacing(10);
  auto* dictionaries = makeButton(QStringLiteral("clearDictionaries"), s.clearDictionaries, QString(), this);
  auto* clearAll = makeButton(QStringLiteral("clearAll"), s.clearAll, QStringLiteral("danger"), this);
  connect(dictionaries, &QPushButton::clicked, this, &MoreTab::clearDictionaries);
  connect(clearAll, &QPushButton::clicked, this, &MoreTab::clearEverythingRequested);
  data->addWidget(dictionaries);
  data->addWidget(clearAll);
  data->addStretch(1);
  body->addLayout(data);
  dataStatus_ = new QLabel(this);
  dataStatus_->setObjectName(QStringLiteral("dataStatus"));
  dataStatus_->setWordWrap(true);
  dataStatus_->hide();
  body->addWidget(dataStatus_);

  auto* trademarks = new QLabel(s.trademarks, this);
  trademarks->setProperty("role", QStringLiteral("muted"));
  trademarks->setWordWrap(true);
  auto* maker = new QLabel(s.makerLine, this);
  maker->setProperty("role", QStringLiteral("muted"));
  page->addWidget(trademarks);
  page->addWidget(maker);
  page->addStretch(1);
}

void MoreTab::openPage(Route route) {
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
  auto* dialog = new ContactDialog(kind, language_, contactEndpoint_, productAddress(language_), window());
  dialog->open();
}

void MoreTab::recommend() {
  // One recommendation at a time: a press while its dialog is open is ignored.
  if (window()->findChild<ContactDialog*>()) return;
  const Strings& s = strings(language_);
  emit feedback(QString());
  openContact(QStringLiteral("recommend"));
  QUrl address = productAddress(language_);
  address.setQuery(QStringLiteral("ref=condivisione"));
  const bool copied = platform::copyText(s.recommendShareText + QLatin1Char(' ') + address.toString());
  emit feedback(copied ? s.recommendCopied : s.recommendFailed);
}

void MoreTab::clearDictionaries() {
  const Strings& s = strings(language_);
  if (!dialogs::confirm(this, s.clearDictionariesQuestion, s.clearDictionaries, s.cancel)) return;
  const bool removed = preferences_.deleteAllDictionaries();
  dataStatus_->setText(removed ? s.dictionariesCleared : s.dictionariesFailed);
  dataStatus_->setProperty("role", removed ? QStringLiteral("status") : QStringLiteral("alert"));
  dataStatus_->style()->unpolish(dataStatus_);
  dataStatus_->style()->polish(dataStatus_);
  dataStatus_->show();
}

}  // namespace tarvela::ui
