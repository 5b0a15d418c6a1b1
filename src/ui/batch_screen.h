// The batch view of the Reduce section: shown instead of the single-document
// screen when two or more files are chosen or dropped.
//
// It lists the files with their page count, state and failure reason, shows
// the batch's progress while it runs (with a Cancel button), and, once a file
// is ready, offers "Copy all" (the joined text) and the download (one ZIP
// archive of every output and its Receipt, or the one ready file). Files can
// be removed or the batch tried again; "New file" and a single dropped file
// lead back to the single-document screen. All the work is the
// BatchController's; the screen holds only its rows and the status line.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "app/desktop/batch_controller.h"
#include "core/language.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class DropZone;

class BatchScreen : public QWidget {
  Q_OBJECT

 public:
  // `session` is the frame's session state. REQUIRES: it outlives the screen.
  BatchScreen(desktop::BatchFileReader read, Language language, desktop::SessionState* session,
              QWidget* parent = nullptr);

  desktop::BatchController& controller() { return *controller_; }
  // Starts a batch of these files.
  void start(const QStringList& paths);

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
  };

  void openPaths(const QStringList& paths);
  void refresh();
  void rebuildRows();
  void refreshRow(size_t index);
  void copyAll();
  void download();
  void downloadFinished(desktop::BatchDownload outcome);
  void setStatus(const QString& text);

  const Strings& strings_;
  desktop::BatchController* controller_;

  DropZone* dropZone_;
  QWidget* fileList_;
  QVBoxLayout* fileListLayout_;
  std::vector<Row> rows_;
  QStringList shownPaths_;  // the files the rows were built for
  QLabel* working_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QPushButton* retry_;
  QLabel* limitAlert_;
  QLabel* alert_;
  QWidget* results_;
  QLabel* notice_;
  QPushButton* copyAll_;
  QPushButton* download_;
  QLabel* status_;
};

}  // namespace tarvela::ui
