/*
 * Paints the icons at run time onto transparent pixmaps. For a section, sectionIcon asks
 * sectionPixmap for a picture in each colour, and that prepares the canvas for drawSection. The
 * window icon is brandMark repeated at several sizes. Section shapes use fixed coordinates,
 * whereas the brand mark is laid out in fractions of its size.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvela::ui {

namespace {

constexpr int kIconSize = 40;  // drawn at 2× and shown at 20 px

// The coordinates assume a 40 by 40 canvas, so changing kIconSize means redrawing the shapes. An
// id other than the two tested gets the dots.
void drawSection(QPainter& p, const QString& section, const QColor& color) {
  QPen pen(color, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (section == QLatin1String("riduci")) {
    p.drawRoundedRect(QRectF(9, 5, 22, 30), 4, 4);
    p.drawLine(QPointF(14, 14), QPointF(26, 14));
    p.drawLine(QPointF(14, 20), QPointF(26, 20));
    p.drawLine(QPointF(14, 26), QPointF(22, 26));
  } else if (section == QLatin1String("ripristina")) {
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: from 110°
    // over 290° ends at 40°, leaving a 70° gap at the top.
    p.drawArc(QRectF(8, 8, 24, 24), 110 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(6, 9);
    head.lineTo(13, 15);
    head.lineTo(4, 17);
    p.drawPath(head);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int x : {9, 20, 31}) p.drawEllipse(QPointF(x, 20), 3.4, 3.4);
  }
}

QPixmap sectionPixmap(const QString& section, const QColor& color) {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  drawSection(p, section, color);
  return pixmap;
}

}  // namespace

QIcon sectionIcon(const QString& section, const QColor& normal, const QColor& selected) {
  QIcon icon;
  // On is the checked state of a button, so the colour follows the selected tab without further
  // code.
  icon.addPixmap(sectionPixmap(section, normal), QIcon::Normal, QIcon::Off);
  icon.addPixmap(sectionPixmap(section, selected), QIcon::Normal, QIcon::On);
  icon.addPixmap(sectionPixmap(section, selected), QIcon::Active, QIcon::On);
  return icon;
}

QPixmap brandMark(int size, const QColor& background, const QColor& foreground) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(background);
  p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.24, size * 0.24);
  // Three lines of decreasing length: a text being reduced.
  p.setPen(QPen(foreground, size * 0.1, Qt::SolidLine, Qt::RoundCap));
  // The lines share this left edge; at size 100 they run 48, 36 and 20 units before the round
  // caps.
  const double left = size * 0.26;
  p.drawLine(QPointF(left, size * 0.32), QPointF(size * 0.74, size * 0.32));
  p.drawLine(QPointF(left, size * 0.5), QPointF(size * 0.62, size * 0.5));
  p.drawLine(QPointF(left, size * 0.68), QPointF(size * 0.46, size * 0.68));
  return pixmap;
}

QIcon windowIcon() {
  QIcon icon;
  for (int size : {16, 32, 64, 128, 256}) icon.addPixmap(brandMark(size, QColor("#2f5bd3"), Qt::white));
  return icon;
}

}  // namespace tarvela::ui
