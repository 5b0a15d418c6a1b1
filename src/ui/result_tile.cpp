/*
 * Turns a left press on the tile into either a save or a drag. The press only arms the tile;
 * moving far enough starts the drag, and a release inside the tile asks for the save. Saving is
 * left to whoever receives the signal, while the drag is carried out here: guard, start signal,
 * payload, then a blocking drop loop whose outcome goes out in the final signal.
 */
#include "ui/result_tile.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/locale_format.h"
#include "ui/platform.h"
#include "ui/strings.h"

namespace tarvela::ui {

ResultTile::ResultTile(const desktop::OutputFile& file, const Strings& strings, QWidget* parent)
    : QFrame(parent), file_(file) {
  setObjectName(QStringLiteral("tile"));
  setAccessibleName(file.name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::OpenHandCursor);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 14, 10);
  layout->setSpacing(12);
  auto* kind = new QLabel(kindLabel(file.name), this);
  kind->setObjectName(QStringLiteral("tileKind"));
  kind->setAlignment(Qt::AlignCenter);
  kind->setFixedWidth(48);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new QLabel(file.name, this);
  // Keeps a file name that contains markup from being rendered as rich text.
  name->setTextFormat(Qt::PlainText);
  name->setProperty("role", QStringLiteral("strong"));
  detail_ = new QLabel(this);
  detail_->setProperty("role", QStringLiteral("muted"));
  texts->addWidget(name);
  texts->addWidget(detail_);
  layout->addWidget(kind);
  layout->addLayout(texts, 1);
  // Must come after `detail_` exists, since this fills in the size line.
  retranslate(strings);
}

void ResultTile::retranslate(const Strings& strings) {
  setToolTip(strings.tileTooltip);
  setAccessibleDescription(strings.tileTooltip);
  // The part's token count, when counted, beside its size.
  QString figures = formatFileSize(file_.bytes.size());
  // A negative count means not counted and is left out; 0 is still shown.
  if (file_.claudeTokens >= 0) figures += QStringLiteral(" · ") + strings.tileTokens(file_.claudeTokens);
  detail_->setText(figures + QStringLiteral(" · ") + strings.tileDrag);
}

// Case is ignored, so "Report.PDF" gives "PDF"; any other ending, or none, falls through to "MD".
QString ResultTile::kindLabel(const QString& fileName) {
  const QString lower = fileName.toLower();
  if (lower.endsWith(QLatin1String(".docx"))) return QStringLiteral("DOCX");
  if (lower.endsWith(QLatin1String(".pdf"))) return QStringLiteral("PDF");
  if (lower.endsWith(QLatin1String(".txt"))) return QStringLiteral("TXT");
  return QStringLiteral("MD");
}

void ResultTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    pressPosition_ = event->position().toPoint();
  }
  QFrame::mousePressEvent(event);
}

void ResultTile::mouseMoveEvent(QMouseEvent* event) {
  // The distance is horizontal plus vertical: with a threshold of 10, 6 across and 4 down start a
  // drag.
  if (pressed_ && (event->position().toPoint() - pressPosition_).manhattanLength() >=
                      QApplication::startDragDistance()) {
    // Disarmed before the drag, so a later release is not also taken as a click, even when the
    // guard refuses.
    pressed_ = false;
    startDrag();
  }
  QFrame::mouseMoveEvent(event);
}

void ResultTile::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the tile abandons the click.
  if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit saveRequested();
  }
  pressed_ = false;
  QFrame::mouseReleaseEvent(event);
}

void ResultTile::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit saveRequested();
    return;
  }
  QFrame::keyPressEvent(event);
}

void ResultTile::startDrag() {
  // Without a guard the drag goes ahead. A refusal comes before any signal or file write, so no
  // `dragFinished` follows either.
  if (guard_ && !guard_()) return;
  emit dragStarting();
  auto* mime = new QMimeData;
  // The file itself, written to the private drag folder; skipped if the
  // folder or the write fails (the text is still offered).
  const QString folder = platform::dragFolder();
  if (!folder.isEmpty()) {
    const QString path = QDir(folder).filePath(file_.name);
    if (platform::writeFile(path, file_.bytes)) mime->setUrls({QUrl::fromLocalFile(path)});
  }
  mime->setText(file_.text);
  mime->setData(QStringLiteral("text/markdown"), file_.text.toUtf8());

  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  QPixmap image = grab();
  drag->setPixmap(image);
  // The negative hot spot puts the picture 24 pixels right of and below the pointer, leaving the
  // drop target visible.
  drag->setHotSpot(QPoint(-24, -24));
  // Blocks until the drag ends. Only copying is offered; `IgnoreAction` means nothing accepted the
  // drop.
  const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
  emit dragFinished(action != Qt::IgnoreAction);
}

}  // namespace tarvela::ui
