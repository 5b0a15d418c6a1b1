// The application frame: the one window with its header (product mark and
// theme switch), the navigation between the three sections (a rail on the
// left, a bottom bar at 767 pixels or less) and the sections themselves,
// all kept alive while hidden so each keeps its state and scroll position.
//
// The frame holds the window-wide state: the current section, the session
// state behind the leaving guard, the generation that "Clear everything"
// advances (every section is then rebuilt afresh), the theme and the
// interface language, which changes in place without losing any work.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <map>

#include "app/desktop/document_engine.h"
#include "app/desktop/session_state.h"
#include "core/language.h"
#include "ui/shown_text.h"

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tarvela::desktop {
class PreferencesStore;
}

namespace tarvela::ui {

class BatchScreen;
class MoreTab;
class PrepareScreen;
class RestoreScreen;

// The section ids, in tab order.
inline const QStringList kSections{QStringLiteral("riduci"), QStringLiteral("ripristina"), QStringLiteral("altro")};

struct FrameOptions {
  Language language = Language::en;
  QString startSection;  // opened at start when it names a section, else "riduci"
  QUrl contactEndpoint;  // the maker's contact service
  std::function<desktop::DocumentEngine()> engine;  // a fresh engine for each generation
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(FrameOptions options, desktop::PreferencesStore& preferences, QWidget* parent = nullptr);
  ~MainWindow() override;

  Language language() const { return options_.language; }
  const QString& currentSection() const { return current_; }
  // Opens a section; an unknown id opens "riduci".
  void showSection(const QString& id);
  int generation() const { return generation_; }
  desktop::SessionState& session() { return session_; }
  PrepareScreen* prepareScreen() const { return prepare_; }

  // Shows the whole window in another language, in place: the loaded
  // document, the result with its edits, the settings, the review, the
  // section and every section's state stay.
  void setLanguage(Language language);
  // Asks before leaving when an unsaved map would be lost; true to go on.
  bool confirmLeaving();
  // Asks, then clears the session, the stored data and every section.
  void clearEverything();
  void toggleTheme();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildHeader();
  void buildSections();
  // The Reduce section: the single-document screen, or the batch view for several files.
  QWidget* buildReduceSection(QWidget* parent);
  void setCompact(bool compact);
  void applyStoredTheme();
  void refreshThemeDecor();
  // The frame's own texts: title, tabs, navigation names, feedback line.
  void retranslateFrame();
  // The line at the foot of the window; null hides it.
  void setFeedback(ShownText text);

  FrameOptions options_;
  desktop::PreferencesStore& preferences_;
  desktop::SessionState session_;
  QString current_;
  int generation_ = 0;
  bool compact_ = false;

  QLabel* brand_;
  QLabel* brandName_;
  QPushButton* themeSwitch_;
  QFrame* rail_;
  QFrame* bottomBar_;
  QHBoxLayout* bottomLayout_;
  QButtonGroup* tabs_;
  std::map<QString, QToolButton*> tabButtons_;
  QStackedWidget* stack_;
  std::map<QString, QScrollArea*> panels_;
  PrepareScreen* prepare_ = nullptr;
  BatchScreen* batch_ = nullptr;
  RestoreScreen* restore_ = nullptr;
  MoreTab* more_ = nullptr;
  QLabel* feedback_;
  ShownText feedbackText_;
};

}  // namespace tarvela::ui
