// The drop zone of the Reduce screen: a focusable area that acts as a
// button (click, Enter or Space opens the file chooser) and takes dropped
// files. Without a file it shows the brand mark and "Upload files"; with a
// file it is compact and shows the file's name and size.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>
#include <QUrl>

class QLabel;

namespace tarvela::ui {

struct Strings;

class DropZone : public QFrame {
  Q_OBJECT

 public:
  DropZone(const Strings& strings, QWidget* parent = nullptr);

  // Shows every text in the language of `strings` (the empty state's texts
  // too; a file's name and details come again with the next showFile).
  void retranslate(const Strings& strings);

  // Shows the empty state, or the compact state for a file.
  void showEmpty(const QPixmap& mark);
  void showFile(const QString& name, const QString& details);

 signals:
  void activated();
  void filesDropped(const QList<QUrl>& urls);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void setDragOver(bool on);

  const Strings* strings_;
  bool empty_ = true;
  QLabel* mark_;
  QLabel* title_;
  QLabel* detail_;
};

// Dropped or chosen paths, the folders among them set aside (the program
// opens files only).
struct OpenedPaths {
  QStringList files;
  bool folder = false;  // some path was a folder
};
OpenedPaths splitOpenedPaths(const QStringList& paths);

}  // namespace tarvela::ui
