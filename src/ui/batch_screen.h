// The batch view of the Reduce section: shown instead of the single-document
// screen when two or more files are chosen or dropped.
//
// It lists the files with their page count, state and failure reason, the
// settings that apply to every file (Protect, Reduce, the output format;
// disabled while the batch works), shows the batch's progress while it runs
// (with a Cancel button), and, once a file is ready, one review panel per
// ready file, "Copy all" (the joined text), the save (one ZIP archive of
// every output and its Receipt, or the one ready file with its Receipt) and,
// with protection, the encrypted map. Files can be removed or the batch
// tried again; "New file" and a single dropped file lead back to the
// single-document screen. All the work is the BatchController's; the screen
// holds only its widgets and the status line.
//
// Every text follows the interface language, also when it changes while the
// batch is on screen (setLanguage).
//
// Thread-safety: GUI thread only.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/desktop/batch_controller.h"
#include "core/language.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class BatchReviewList;
class DropZone;
class MapBox;

class BatchScreen : public QWidget {
  Q_OBJECT

 public:
  // `session` is the frame's session state. REQUIRES: it outlives the screen.
  BatchScreen(desktop::BatchFileReader read, Language language, desktop::SessionState* session,
              QWidget* parent = nullptr);

  desktop::BatchController& controller() { return *controller_; }
  BatchReviewList& reviewList() { return *reviewList_; }
  // Starts a batch of these files.
  void start(const QStringList& paths);
  // Shows every text of the view in `language`; the batch stays as it is.
  void setLanguage(Language language);

 signals:
  // One file was chosen or dropped here: the single-document screen loads it.
  void singleFileRequested(const QString& path);
  // "New file", or the last file was removed: back to the empty
  // single-document screen with the file chooser open.
  void newFileRequested();

 private:
  // One row of the file list.
  struct Row {
    QWidget* frame;
    QLabel* name;
    QLabel* meta;
    QLabel* reason;
    QPushButton* retry;
    QPushButton* remove;
  };
  // A text of the status line, made again when the language changes.
  using StatusText = std::function<QString(const Strings&)>;

  QWidget* buildSettings(QWidget* parent);
  void openPaths(const QStringList& paths);
  void refresh();
  void rebuildRows();
  void refreshRow(size_t index);
  void retranslate();
  // Something is ready, nothing works and no edit is blocked or still being typed.
  bool outputsAllowed() const;
  void copyAll();
  void download();
  void downloadFinished(desktop::BatchDownload outcome);
  void saveMap(const QString& passphrase);
  void mapSaveFinished(desktop::MapSave outcome);
  void setStatus(StatusText text);
  void showMessage(const QString& message);

  const Strings* strings_;
  desktop::BatchController* controller_;

  QLabel* heading_;
  QLabel* intro_;
  DropZone* dropZone_;
  QWidget* fileList_;
  QVBoxLayout* fileListLayout_;
  std::vector<Row> rows_;
  QStringList shownPaths_;  // the files the rows were built for
  QCheckBox* protectSwitch_;
  QCheckBox* reduceSwitch_;
  QLabel* formatLabel_;
  QWidget* formatBox_;
  QButtonGroup* formatGroup_;
  QLabel* working_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QPushButton* retry_;
  QLabel* limitAlert_;
  QLabel* alert_;
  QWidget* results_;
  QLabel* notice_;
  BatchReviewList* reviewList_;
  QPushButton* copyAll_;
  QPushButton* download_;
  QPushButton* newFile_;
  MapBox* mapBox_;
  QLabel* status_;
  StatusText statusText_;
};

}  // namespace tarvela::ui
