// The Reduce section: the upload card (drop zone, file row, paste box,
// settings (SettingsPanel), progress, messages), the result card
// (ResultCard) and the status line under them.
//
// The screen owns the DocumentController, shows its state and calls its
// operations; it holds only presentation state (paste box open, the status
// line, where the keyboard focus goes back after busy work).
//
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/document_controller.h"
#include "core/language.h"
#include "ui/shown_text.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tarvela::desktop {
class PreferencesStore;
}

namespace tarvela::ui {

struct Strings;
class DropZone;
class PasteBox;
class ResultCard;
class SettingsPanel;

class PrepareScreen : public QWidget {
  Q_OBJECT

 public:
  // `session` is the frame's session state (the Session map lives there);
  // `store` keeps the saved dictionaries. REQUIRES: both outlive the screen.
  PrepareScreen(desktop::DocumentEngine engine, Language language, desktop::SessionState* session,
                desktop::PreferencesStore& store, QWidget* parent = nullptr);

  desktop::DocumentController& controller() { return *controller_; }
  // Loads files chosen or dropped: one file is loaded, two or more are handed
  // on as a batch (batchRequested), folders refused.
  void openPaths(const QStringList& paths);
  // Redraws what depends on the theme.
  void themeChanged();
  // Shows the screen in another language and tells the controller: the
  // document, the result with the user's edits, the settings and the
  // review stay as they are.
  void setLanguage(Language language);

  // The keyboard shortcuts' actions: open the file chooser (Ctrl+O), save
  // the result (Ctrl+S), copy the result (Ctrl+Shift+C), take the
  // clipboard's text as the document (Ctrl+V). Each does nothing when its
  // button would be disabled.
  void chooseFiles();
  void saveResult();
  void copyResult();
  void pasteClipboard();

 signals:
  // The document on screen changed: the frame drops its Session map.
  void sessionCleared();
  // Two or more files were chosen or dropped: the frame shows the batch view.
  void batchRequested(const QStringList& paths);

 private:
  void buildUploadCard(QVBoxLayout* page, const std::vector<std::string>& formats, desktop::PreferencesStore& store);
  // Sets every text that does not depend on the controller's state; the
  // others follow with refresh().
  void retranslate(const Strings& strings);
  void refresh();
  void refreshUpload();
  QString fileStatus() const;
  QString noticeText() const;
  // The status line under the result card; null hides it.
  void setStatus(ShownText text);
  // Shows the status line in the language in use.
  void showStatus();

  void usePastedText(const QString& text);
  // Runs a settings change that builds the result again, after asking when
  // that would discard the user's edits of the result text; a declined
  // change puts the controls back as they were.
  void rebuildWith(const std::function<void()>& change);

  const Strings* strings_;
  desktop::DocumentController* controller_;
  bool pasteOpen_ = false;
  // A control disabled while busy loses the keyboard focus: it is given back
  // once the control is enabled again, unless the user moved on meanwhile.
  QPointer<QWidget> focusToReturn_;
  QPointer<QWidget> focusStandIn_;  // where the focus went meanwhile
  ShownText status_;  // the status line's message, if any

  QLabel* title_;
  DropZone* dropZone_;
  QFrame* fileRow_;
  QLabel* fileName_;
  QLabel* fileMeta_;
  QPushButton* removeFile_;
  QPushButton* retryLoad_;
  QPushButton* pasteToggle_;
  QWidget* pasteArea_;
  PasteBox* pasteText_;
  QPushButton* pasteUse_;
  QLabel* limitLine_;
  SettingsPanel* settings_;
  QFrame* ocrBox_;
  QLabel* ocrTitle_;
  QProgressBar* ocrProgress_;
  QLabel* ocrLine_;
  QPushButton* ocrCancel_;
  QLabel* working_;
  QLabel* ocrDone_;
  QLabel* alert_;
  QLabel* unprocessed_;

  ResultCard* resultCard_;
  QLabel* statusLine_;
};

}  // namespace tarvela::ui
