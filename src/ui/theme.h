// The light and dark themes of the window.
//
// The theme in effect is dark when the stored preference is "dark", or when
// there is none (or it is not "light") and the system prefers a dark
// appearance; light otherwise. A theme is applied as one style sheet for the
// whole application, built from the theme's palette, so every screen and
// dialog follows it at once.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace tarvela::ui {

enum class Theme { light, dark };

struct ThemeColors {
  QColor window, surface, surfaceAlt, border, text, muted, accent, accentHover, onAccent, accentSoft, danger,
      dangerSoft, success, warningSoft, warningText, focus, rail, railSelected;
};

const ThemeColors& themeColors(Theme theme);
// True when the system's own palette is dark.
bool systemPrefersDark();
// The theme in effect for a stored preference ("dark", "light" or none).
Theme effectiveTheme(const std::optional<QString>& stored);
// Applies a theme to the whole application.
void applyTheme(Theme theme);
// The theme applied last (light before any).
Theme currentTheme();

}  // namespace tarvela::ui
