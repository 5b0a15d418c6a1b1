// One produced file as a tile of the result card: its kind, name, size and
// token count.
// A click saves the file; dragging the tile offers the file (written to the
// program's private drag folder), its text as plain text and as Markdown to
// whatever accepts the drop: the desktop, a folder, a chat window.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>
#include <QPoint>
#include <functional>

#include "app/desktop/document_controller.h"

class QLabel;

namespace tarvela::ui {

struct Strings;

class ResultTile : public QFrame {
  Q_OBJECT

 public:
  ResultTile(const desktop::OutputFile& file, const Strings& strings, QWidget* parent = nullptr);

  // Shows the tooltip and the size line in the language of `strings`.
  void retranslate(const Strings& strings);

  // The kind label of a file name: "DOCX", "PDF", "TXT" or "MD".
  static QString kindLabel(const QString& fileName);
  // Asked before the file leaves by a drag (the commit of its map); a drag
  // it refuses never starts.
  void setReleaseGuard(std::function<bool()> guard) { guard_ = std::move(guard); }

 signals:
  void saveRequested();
  void dragStarting();
  void dragFinished(bool delivered);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void startDrag();

  desktop::OutputFile file_;
  QLabel* detail_;
  std::function<bool()> guard_;
  QPoint pressPosition_;
  bool pressed_ = false;
};

}  // namespace tarvela::ui
