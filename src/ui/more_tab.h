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

class QLabel;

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

  // The product's web address in a language (shared by the recommendation).
  static QUrl productAddress(Language language);

 signals:
  void languageSwitchRequested(Language language);
  void clearEverythingRequested();
  // A short outcome for the feedback line at the foot of the window.
  void feedback(const QString& text);

 private:
  void openPage(Route route);
  void openNotices();
  void openContact(const QString& kind);
  void recommend();
  void clearDictionaries();

  Language language_;
  desktop::PreferencesStore& preferences_;
  QUrl contactEndpoint_;
  QLabel* dataStatus_;
};

}  // namespace tarvela::ui
