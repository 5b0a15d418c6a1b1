/*
 * Turns a choice of light or dark into the look of the whole application. A stored preference, or
 * the platform's palette when there is none, is resolved to a theme, and applyTheme() then builds
 * one style sheet from a template and installs it on the application. The template holds names
 * starting with @, which are replaced first by the paths of images drawn for the theme and then by
 * its colours. The theme last applied is kept in a variable of this namespace, so code that paints
 * by itself can ask for it and look up the same colours.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tarvela::ui {

namespace {

// Written only by applyTheme(). Until its first call currentTheme() answers light, whatever the
// platform prefers.
Theme applied = Theme::light;

// Qt writes the alpha first, as #AARRGGBB, and its style sheets read it the same way: #2f5bd3
// becomes #ff2f5bd3. A translucent colour would therefore keep its alpha.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

// Style sheets take images only from files: the drop-down arrow and the
// switch's track with its knob are drawn in the theme's colours into a
// private folder (removed at exit), at 1x and, for high-density screens, 2x.
QString drawnImage(const QString& name, QSize size, const std::function<void(QPainter&)>& draw) {
  // One folder serves all images. It is made on the first call and kept for the run, because the
  // style sheet refers to the files by path.
  static std::unique_ptr<QTemporaryDir> folder;
  if (!folder) folder = std::make_unique<QTemporaryDir>();
  // Without a folder the result is an empty path and nothing is drawn.
  if (!folder->isValid()) return {};
  for (int scale : {1, 2}) {
    QPixmap pixmap(size * scale);
    // A new pixmap has undefined content, so it is cleared before the shape is drawn; what the
    // shape leaves out stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The callback draws in 1x coordinates both times. For the 10 by 6 arrow the second pass has a
    // 20 by 12 pixmap, and the point (5, 5.5) lands on (10, 11).
    painter.scale(scale, scale);
    draw(painter);
    // Painting has to be finished before the pixmap is saved, while the painter object itself
    // lives until the end of the loop body.
    painter.end();
    // The @2x suffix is Qt's own convention: the style sheet names only the plain file, and Qt
    // looks for the larger one beside it on dense screens. Drawing the same name again overwrites
    // both files.
    pixmap.save(folder->filePath(name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"))));
  }
  // Forward slashes are needed because a backslash in a style sheet starts an escape.
  return QDir::fromNativeSeparators(folder->filePath(name + QStringLiteral(".png")));
}

// A triangle pointing down, inset by half a pixel at the sides and the top. Its 10 by 6 size is
// repeated in the QComboBox::down-arrow rule, so change the two together.
QString arrowImage(const QString& name, const QColor& color) {
  return drawnImage(name, QSize(10, 6), [color](QPainter& p) {
    QPainterPath path;
    path.moveTo(0.5, 0.5);
    path.lineTo(9.5, 0.5);
    path.lineTo(5, 5.5);
    path.closeSubpath();
    p.fillPath(path, color);
  });
}

// The radius of 9 is half the height of 18, which makes the ends of the track round. The knob is
// 14 wide with a margin of 2: off, it starts at x = 2; on, it starts at 18 and ends at 32, again 2
// short of the edge. The switch indicator rule in the style sheet repeats the 34 by 18 size.
QString switchImage(const QString& name, const QColor& track, const QColor& knob, bool on) {
  return drawnImage(name, QSize(34, 18), [=](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(QRectF(0, 0, 34, 18), 9, 9);
    p.setBrush(knob);
    p.drawEllipse(QRectF(on ? 18 : 2, 2, 14, 14));
  });
}

// The pen is 2 wide, so the stroke reaches 1 beyond its points. They lie far enough inside the 12
// by 12 image that the round ends are not cut off: the rightmost, at x = 10, reaches 11.
QString tickImage(const QString& name, const QColor& color) {
  return drawnImage(name, QSize(12, 12), [color](QPainter& p) {
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10, 3)}));
  });
}

// The theme's drawn images, keyed as the style sheet names them.
QList<std::pair<QString, QString>> themeImages(const ThemeColors& c, const QString& theme) {
  // The theme's name begins each file name, so light and dark images lie side by side and neither
  // overwrites the other. Both disabled switches use the same two colours, which leaves the knob's
  // position as the only sign of their state.
  return {
      {QStringLiteral("@arrowImage"), arrowImage(theme + QStringLiteral("-arrow"), c.muted)},
      {QStringLiteral("@tickImage"), tickImage(theme + QStringLiteral("-tick"), c.onAccent)},
      {QStringLiteral("@switchOff"), switchImage(theme + QStringLiteral("-switch-off"), c.border, c.surface, false)},
      {QStringLiteral("@switchOn"), switchImage(theme + QStringLiteral("-switch-on"), c.accent, c.onAccent, true)},
      {QStringLiteral("@switchDisabledOn"),
       switchImage(theme + QStringLiteral("-switch-disabled-on"), c.surfaceAlt, c.muted, true)},
      {QStringLiteral("@switchDisabledOff"),
       switchImage(theme + QStringLiteral("-switch-disabled-off"), c.surfaceAlt, c.muted, false)},
  };
}

QString styleSheet(const ThemeColors& c, const QString& theme) {
  // Some sizes here depend on each other. A radio indicator is 14 plus two borders of 2 when off
  // and 8 plus two borders of 5 when on, 18 both times, so checking it does not move its text; its
  // radius of 9 is half of that. Links, check boxes and radio buttons carry a transparent border
  // of 2 that only changes colour on focus, so they do not shift either. A name starting with @
  // must have an entry among the images or the colours, or it stays in the sheet as written.
  QString sheet = QStringLiteral(R"(
QWidget { color: @text; font-size: 13px; }
QMainWindow, QDialog, #centralArea, #content, QScrollArea, QScrollArea > QWidget > QWidget, QStackedWidget { background: @window; }
QToolTip { color: @text; background: @surface; border: 1px solid @border; padding: 4px 6px; }
#header { background: @surface; border-bottom: 1px solid @border; }
#brandName { font-size: 18px; font-weight: 700; letter-spacing: 0.3px; }
#brandVersion { color: @muted; font-size: 12px; }
#themeSwitch { border: 1px solid @border; border-radius: 17px; background: @surfaceAlt; font-size: 16px; min-width: 34px; max-width: 34px; min-height: 34px; max-height: 34px; padding: 0; }
#themeSwitch:hover { border-color: @accent; }
#themeSwitch:focus { border: 2px solid @focus; }
#navRail { background: @rail; border-right: 1px solid @border; }
#bottomBar { background: @rail; border-top: 1px solid @border; }
QToolButton[role="nav"] { border: none; border-radius: 8px; padding: 9px 12px; text-align: left; color: @muted; font-weight: 600; background: transparent; }
QToolButton[role="nav"]:hover { background: @surfaceAlt; color: @text; }
QToolButton[role="nav"]:checked { background: @railSelected; color: @accent; }
QToolButton[role="nav"]:focus { border: 2px solid @focus; }
#feedback { color: @muted; padding: 4px 16px; background: @window; }
QLabel[role="title"] { font-size: 24px; font-weight: 700; }
QLabel[role="heading"] { font-size: 15px; font-weight: 700; }
QLabel[role="muted"] { color: @muted; }
QLabel[role="strong"] { font-weight: 700; }
QLabel[role="alert"] { background: @dangerSoft; color: @danger; border: 1px solid @danger; border-radius: 8px; padding: 10px 12px; }
QLabel[role="warning"] { background: @warningSoft; color: @warningText; border-radius: 8px; padding: 10px 12px; }
QLabel[role="info"] { background: @accentSoft; color: @text; border-radius: 8px; padding: 10px 12px; }
QLabel[role="status"] { color: @success; font-weight: 600; }
QLabel[role="summary"] { font-size: 16px; font-weight: 700; }
QFrame[role="card"] { background: @surface; border: 1px solid @border; border-radius: 12px; }
QFrame[role="card"] QLabel, QFrame[role="card"] QCheckBox, QFrame[role="card"] QRadioButton { background: transparent; }
QFrame[role="inset"] { background: @surfaceAlt; border: 1px solid @border; border-radius: 10px; }
QFrame[role="inset"] QLabel { background: transparent; }
#dropZone { background: @surfaceAlt; border: 2px dashed @border; border-radius: 12px; }
#dropZone:hover, #dropZone[dragOver="true"] { border-color: @accent; background: @accentSoft; }
#dropZone:focus { border: 2px solid @focus; }
#dropZone QLabel { background: transparent; }
QPushButton { background: @surface; color: @text; border: 1px solid @border; border-radius: 8px; padding: 7px 14px; font-weight: 600; }
QPushButton:hover { border-color: @accent; }
QPushButton:focus { border: 2px solid @focus; }
QPushButton:disabled { color: @muted; background: @surfaceAlt; border-color: @border; }
QPushButton[role="primary"] { background: @accent; color: @onAccent; border: 1px solid @accent; }
QPushButton[role="primary"]:hover { background: @accentHover; }
QPushButton[role="primary"]:disabled { background: @surfaceAlt; color: @muted; border-color: @border; }
QPushButton[role="danger"] { color: @danger; border-color: @danger; background: transparent; }
QPushButton[role="link"] { border: 2px solid transparent; border-radius: 6px; background: transparent; color: @accent; padding: 1px 4px; text-align: left; font-weight: 600; }
QPushButton[role="link"]:hover { text-decoration: underline; }
QPushButton[role="link"]:focus { border: 2px solid @focus; }
QPushButton[role="icon"]:focus { border: 2px solid @focus; }
QPushButton[role="icon"] { border: none; background: transparent; color: @muted; font-size: 18px; padding: 0 6px; }
QPushButton[role="icon"]:hover { color: @danger; }
QLineEdit, QPlainTextEdit, QTextBrowser, QComboBox { background: @surface; color: @text; border: 1px solid @border; border-radius: 8px; padding: 6px 8px; selection-background-color: @accent; selection-color: @onAccent; }
QLineEdit:focus, QPlainTextEdit:focus, QTextBrowser:focus, QComboBox:focus { border: 2px solid @focus; }
QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { color: @muted; background: @surfaceAlt; }
#resultEditor { font-family: "DejaVu Sans Mono", "Cascadia Mono", "Consolas", monospace; font-size: 13px; background: @surfaceAlt; }
QComboBox { padding-right: 26px; combobox-popup: 0; }
QComboBox::drop-down { border: none; width: 24px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url(@arrowImage); width: 10px; height: 6px; }
QComboBox QAbstractItemView { background: @surface; color: @text; border: 1px solid @border; selection-background-color: @accentSoft; selection-color: @text; outline: none; }
QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover { background: @accentSoft; color: @text; }
QAbstractItemView { background: @surface; color: @text; alternate-background-color: @surfaceAlt; }
QCheckBox, QRadioButton { spacing: 8px; border: 2px solid transparent; border-radius: 6px; padding: 2px 4px; }
QCheckBox:focus, QRadioButton:focus { border: 2px solid @focus; }
QCheckBox:disabled, QRadioButton:disabled { color: @muted; }
QCheckBox[role="switch"]::indicator { width: 34px; height: 18px; border: none; background: transparent; image: url(@switchOff); }
QCheckBox[role="switch"]::indicator:checked { image: url(@switchOn); }
QCheckBox[role="switch"]::indicator:disabled { image: url(@switchDisabledOff); }
QCheckBox[role="switch"]::indicator:checked:disabled { image: url(@switchDisabledOn); }
QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px; border: 2px solid @muted; background: @surface; }
QCheckBox::indicator:checked { background: @accent; border-color: @accent; image: url(@tickImage); }
QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; border: 2px solid @muted; background: @surface; }
QRadioButton::indicator:checked { border: 5px solid @accent; width: 8px; height: 8px; }
QProgressBar { background: @surfaceAlt; border: 1px solid @border; border-radius: 6px; height: 10px; text-align: center; color: transparent; }
QProgressBar::chunk { background: @accent; border-radius: 5px; }
QScrollBar:vertical { background: transparent; width: 12px; margin: 2px; }
QScrollBar::handle:vertical { background: @border; border-radius: 4px; min-height: 30px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar:horizontal { background: transparent; height: 12px; margin: 2px; }
QScrollBar::handle:horizontal { background: @border; border-radius: 4px; min-width: 30px; }
#tile { background: @surfaceAlt; border: 1px solid @border; border-radius: 10px; }
#tile:hover { border-color: @accent; }
#tile:focus { border: 2px solid @focus; }
#tile QLabel { background: transparent; }
#tileKind { background: @accent; color: @onAccent; border-radius: 6px; padding: 6px 8px; font-weight: 700; font-size: 11px; }
#languageCurrent { font-weight: 700; border-bottom: 2px solid @accent; padding: 2px 4px; }
QMessageBox QLabel { background: transparent; }
)");
  // The order matters, because replacing a name also hits longer names that begin with it. With
  // @surface before @surfaceAlt, the latter would turn into a colour followed by "Alt", which is
  // no valid value. So @surfaceAlt, @accentHover, @accentSoft, @dangerSoft and @railSelected come
  // before their shorter forms, and a new colour has to be placed by the same rule.
  const std::pair<const char*, QColor> colors[] = {
      {"@window", c.window},         {"@surfaceAlt", c.surfaceAlt}, {"@surface", c.surface},
      {"@border", c.border},         {"@text", c.text},             {"@muted", c.muted},
      {"@accentHover", c.accentHover}, {"@accentSoft", c.accentSoft}, {"@accent", c.accent},
      {"@onAccent", c.onAccent},     {"@dangerSoft", c.dangerSoft}, {"@danger", c.danger},
      {"@success", c.success},       {"@warningSoft", c.warningSoft}, {"@warningText", c.warningText},
      {"@focus", c.focus},           {"@railSelected", c.railSelected}, {"@rail", c.rail},
  };
  // No image name begins with another image's name or with a colour's, so the order within this
  // list is free.
  for (const auto& [name, path] : themeImages(c, theme)) sheet.replace(name, path);
  for (const auto& [name, color] : colors) sheet.replace(QLatin1String(name), css(color));
  return sheet;
}

}  // namespace

// Both palettes are built once, on the first call, and live until the program ends, so callers may
// keep the reference. The values are matched to the members of ThemeColors by position: a member
// added or moved there needs the same change in both lists, or the colours after it shift to the
// wrong members.
const ThemeColors& themeColors(Theme theme) {
  static const ThemeColors light{
      QColor("#f4f6f9"), QColor("#ffffff"), QColor("#f7f8fb"), QColor("#dde2ea"), QColor("#1a1f29"),
      QColor("#5d6779"), QColor("#2f5bd3"), QColor("#2549b0"), QColor("#ffffff"), QColor("#e8eefc"),
      QColor("#b42318"), QColor("#fdecea"), QColor("#1f7a3d"), QColor("#fff4db"), QColor("#7a4b00"),
      QColor("#5b83f0"), QColor("#eceff5"), QColor("#dfe7fb")};
  static const ThemeColors dark{
      QColor("#12151b"), QColor("#1a1e26"), QColor("#20252e"), QColor("#313845"), QColor("#e6e9ef"),
      QColor("#9aa4b5"), QColor("#7c9bff"), QColor("#95afff"), QColor("#0d1222"), QColor("#222c45"),
      QColor("#ff8a80"), QColor("#3a1f20"), QColor("#6fd08c"), QColor("#3a3120"), QColor("#f5d08a"),
      QColor("#7c9bff"), QColor("#161a21"), QColor("#242e4a")};
  return theme == Theme::dark ? dark : light;
}

bool systemPrefersDark() {
  // The application palette is never set by the program, so it follows the
  // platform theme: a window colour darker than its text means dark.
  const QPalette application = QGuiApplication::palette();
  // Lightness runs from 0 to 255. A window of #202020 (32) with white text (255) counts as dark;
  // equal values count as light.
  return application.color(QPalette::Window).lightness() < application.color(QPalette::WindowText).lightness();
}

// Only the exact lower-case words "dark" and "light" decide. No value, an empty one or something
// like "Dark" falls through to the platform's preference. That is read at the time of the call, so
// a later change on the platform shows only when this is called again.
Theme effectiveTheme(const std::optional<QString>& stored) {
  if (stored && *stored == QLatin1String("dark")) return Theme::dark;
  if (stored && *stored == QLatin1String("light")) return Theme::light;
  return systemPrefersDark() ? Theme::dark : Theme::light;
}

void applyTheme(Theme theme) {
  // Recorded before the style sheet is set, since installing it sends style change events to the
  // widgets, and a handler that asks for currentTheme() should get the new one.
  applied = theme;
  const ThemeColors& colors = themeColors(theme);
  // Without an application object, or with one that is not a QApplication, the cast gives null and
  // the theme is only recorded. The images are then not drawn either, which matters because a
  // QPixmap needs a running GUI application.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The word passed here serves as the prefix of the image files. Each call draws them again and
    // builds the whole sheet anew, and Qt then restyles the existing widgets, so this is work for
    // a change of theme and not for every repaint.
    app->setStyleSheet(styleSheet(colors, theme == Theme::dark ? QStringLiteral("dark") : QStringLiteral("light")));
  }
}

Theme currentTheme() { return applied; }

}  // namespace tarvela::ui
