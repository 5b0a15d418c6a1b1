// The Reduce section: the upload card (drop zone, file row, paste box,
// settings, progress, messages) and the result card (summary, editable
// result, actions, result tiles, status line).
//
// The screen shows the state of its DocumentController and calls its
// operations; it holds only presentation state (paste box open, the status
// line, the pending edit of the result text).
//
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/desktop/document_controller.h"
#include "core/language.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QHBoxLayout;
class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class DropZone;
class MapBox;
class PasteBox;
class ReviewPanel;

class PrepareScreen : public QWidget {
  Q_OBJECT

 public:
  // `session` is the frame's session state (the Session map lives there).
  PrepareScreen(desktop::DocumentEngine engine, Language language, desktop::SessionState* session,
                QWidget* parent = nullptr);

  desktop::DocumentController& controller() { return *controller_; }
  // Loads files chosen or dropped: the first file is loaded, folders refused.
  void openPaths(const QStringList& paths);
  // Redraws what depends on the theme.
  void themeChanged();

 signals:
  // The document on screen changed: the frame drops its Session map.
  void sessionCleared();

 private:
  void buildUploadCard(QVBoxLayout* page);
  void buildResultCard(QVBoxLayout* page);
  void refresh();
  void refreshUpload();
  void refreshResult();
  void refreshTiles();
  QString fileStatus() const;
  QString noticeText() const;
  void setStatus(const QString& text);

  void chooseFiles();
  void usePastedText(const QString& text);
  void copyResult();
  void sendTo(const QString& assistant, const QUrl& address);
  void downloadAll();
  // Saves one file; `commit` runs once a path is chosen and may refuse.
  void saveOne(const desktop::OutputFile& file, const std::function<bool()>& commit);
  void saveReceipt();
  void saveMap(const QString& passphrase);
  // Commits what is about to leave; false (with the reason on the status
  // line) when the action must not happen.
  bool committed(desktop::Commit outcome);
  void refreshReview();

  const Strings& strings_;
  Language language_;
  desktop::DocumentController* controller_;
  bool pasteOpen_ = false;
  QString tilesKey_;

  DropZone* dropZone_;
  QFrame* fileRow_;
  QLabel* fileName_;
  QLabel* fileMeta_;
  QPushButton* pasteToggle_;
  QWidget* pasteArea_;
  PasteBox* pasteText_;
  QPushButton* pasteUse_;
  QLabel* limitLine_;
  QWidget* settings_;
  QCheckBox* protectSwitch_;
  QCheckBox* reduceSwitch_;
  QButtonGroup* formatGroup_;
  QWidget* modeRow_;
  QComboBox* modeSelect_;
  QWidget* questionRow_;
  QLineEdit* questionField_;
  QPushButton* questionApply_;
  QComboBox* splitSelect_;
  QFrame* ocrBox_;
  QLabel* ocrTitle_;
  QProgressBar* ocrProgress_;
  QLabel* ocrLine_;
  QLabel* working_;
  QLabel* ocrDone_;
  QLabel* alert_;
  QLabel* unprocessed_;

  QFrame* resultCard_;
  QLabel* summary_;
  QLabel* reviewNotice_;
  QLabel* conversionStatus_;
  QLabel* conversionError_;
  ReviewPanel* review_;
  QLabel* placeholdersAlert_;
  QPushButton* copyButton_;
  QCheckBox* protectBackOn_;
  QPushButton* downloadButton_;
  QPushButton* sendChatGPT_;
  QPushButton* sendClaude_;
  QWidget* tiles_;
  QVBoxLayout* tilesLayout_;
  QPushButton* receiptButton_;
  MapBox* mapBox_;
  QLabel* statusLine_;
};

}  // namespace tarvela::ui
