/*
 * Turns mouse, keyboard and drag events into two signals and switches the same three labels
 * between a roomy empty layout and a compact file layout. A click or key emits activated and a
 * drop emits filesDropped; acting on them is left to the receiver. The flag empty_ records which
 * layout is showing, so that retranslate knows whether the labels hold table texts or a file's
 * own. The look follows the dynamic properties role and dragOver, which is why later changes to
 * them are followed by a polish.
 */
#include "ui/drop_zone.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/strings.h"

namespace tarvela::ui {

DropZone::DropZone(const Strings& strings, QWidget* parent) : QFrame(parent), strings_(&strings) {
  setObjectName(QStringLiteral("dropZone"));
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 22);
  layout->setSpacing(6);
  mark_ = new QLabel(this);
  mark_->setAlignment(Qt::AlignCenter);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("dropTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  title_->setTextFormat(Qt::PlainText);
  detail_ = new QLabel(this);
  detail_->setObjectName(QStringLiteral("dropDetail"));
  detail_->setAlignment(Qt::AlignCenter);
  detail_->setWordWrap(true);
  detail_->setProperty("role", QStringLiteral("muted"));
  layout->addWidget(mark_);
  layout->addWidget(title_);
  layout->addWidget(detail_);
  // empty_ starts as true, so this call already fills both labels, before showEmpty supplies the
  // mark.
  retranslate(strings);
}

void DropZone::retranslate(const Strings& strings) {
  strings_ = &strings;
  setAccessibleName(strings.dropZoneName);
  if (empty_) {
    title_->setText(strings.upload);
    detail_->setText(strings.uploadHint);
  }
}

void DropZone::showEmpty(const QPixmap& mark) {
  layout()->setContentsMargins(24, 30, 24, 30);
  mark_->setPixmap(mark);
  mark_->show();
  title_->setProperty("role", QStringLiteral("heading"));
  empty_ = true;
  title_->setText(strings_->upload);
  detail_->setText(strings_->uploadHint);
  // Style rules that select on role are not evaluated again when the property changes; polishing
  // applies them.
  style()->polish(title_);
}

void DropZone::showFile(const QString& name, const QString& details) {
  layout()->setContentsMargins(18, 12, 18, 12);
  mark_->hide();
  title_->setProperty("role", QStringLiteral("strong"));
  empty_ = false;
  title_->setText(name);
  detail_->setText(details);
  style()->polish(title_);
}

void DropZone::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the zone does nothing, so a press can be abandoned by moving away, as with
  // a button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit activated();
  QFrame::mouseReleaseEvent(event);
}

void DropZone::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit activated();
    return;
  }
  QFrame::keyPressEvent(event);
}

void DropZone::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only after the enter event was accepted, so a drag without URLs stays
  // refused.
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
    setDragOver(true);
  }
}

void DropZone::dragLeaveEvent(QDragLeaveEvent* event) {
  setDragOver(false);
  QFrame::dragLeaveEvent(event);
}

void DropZone::dropEvent(QDropEvent* event) {
  // No leave event follows a drop, so the highlight has to be cleared here too.
  setDragOver(false);
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  emit filesDropped(urls);
}

void DropZone::setDragOver(bool on) {
  setProperty("dragOver", on);
  style()->unpolish(this);
  style()->polish(this);
}

OpenedPaths splitOpenedPaths(const QStringList& paths) {
  OpenedPaths opened;
  for (const QString& path : paths) {
    // A path that does not exist is no folder and stays among the files, in the order given.
    if (QFileInfo(path).isDir()) {
      opened.folder = true;
    } else {
      opened.files << path;
    }
  }
  return opened;
}

}  // namespace tarvela::ui
