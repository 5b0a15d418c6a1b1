#include "ui/restore_screen.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/strings.h"

namespace tarvela::ui {

RestoreScreen::RestoreScreen(Language language, QWidget* parent) : QWidget(parent) {
  const Strings& s = strings(language);
  setObjectName(QStringLiteral("restoreScreen"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(16);
  auto* title = new QLabel(s.tabRestore, this);
  title->setProperty("role", QStringLiteral("title"));
  page->addWidget(title);
  auto* card = new QFrame(this);
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(20, 18, 20, 18);
  auto* text = new QLabel(s.restoreComing, card);
  text->setObjectName(QStringLiteral("restoreComing"));
  text->setWordWrap(true);
  text->setProperty("role", QStringLiteral("muted"));
  layout->addWidget(text);
  page->addWidget(card);
  page->addStretch(1);
}

}  // namespace tarvela::ui
