// The More section: the language switch, help (guide, support, contact,
// recommend), the informational pages with the third-party notices, and the
// two ways of deleting stored data ("Clear dictionaries" here, "Clear
// everything" through the frame).
//
// Thread-safety: GUI thread only.
#pragma once

#include <QUrl>
#include <QWidget>

#include "core/language.h"
#include "ui/shown_text.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tarvela::desktop {
class PreferencesStore;
}

namespace tarvela::ui {

enum class Route;

class MoreTab : public QWidget {
  Q_OBJECT

 public:
  MoreTab(Language language, desktop::PreferencesStore& preferences, const QUrl& contactEndpoint,
          QWidget* parent = nullptr);

  // Shows the tab in another language. Pages and dialogs already open keep
  // the language they were opened in; those opened later take the new one.
  void setLanguage(Language language);

  // The product's web address in a language (shared by the recommendation).
  static QUrl productAddress(Language language);

 signals:
  // The user chose the other language.
  void languageSwitchRequested(Language language);
  void clearEverythingRequested();
  // A short outcome for the feedback line at the foot of the window; null
  // clears it.
  void feedback(tarvela::ui::ShownText text);

 private:
  Language otherLanguage() const;
  // The two language codes in their order, the current one not a link.
  void showLanguages();
  void openPage(Route route);
  void openNotices();
  void openContact(const QString& kind);
  void recommend();
  void clearDictionaries();

  Language language_;
  desktop::PreferencesStore& preferences_;
  QUrl contactEndpoint_;
  Translations translations_;
  QHBoxLayout* languages_;
  QLabel* currentLanguage_;
  QPushButton* otherLanguage_;
  QLabel* dataStatus_;
  ShownText dataStatusText_;
};

}  // namespace tarvela::ui
