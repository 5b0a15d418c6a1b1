// The program's icons, drawn as vector shapes so they stay sharp at any
// scale and need no image files: the three section icons, the brand mark and
// the window icon.
//
// Thread-safety: GUI thread only (QPixmap).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tarvela::ui {

// The icon of a section ("riduci": a page with three text lines,
// "ripristina": a circular arrow turning back, "altro": three dots).
QIcon sectionIcon(const QString& section, const QColor& normal, const QColor& selected);
// The brand mark: a rounded square with stacked lines narrowing to a point.
QPixmap brandMark(int size, const QColor& background, const QColor& foreground);
QIcon windowIcon();

}  // namespace tarvela::ui
