// The pages of the program and of its informational site, with their path
// in each language, and the language a path belongs to.
//
// The desktop program shows the informational pages in its own viewer: a
// route's path also names the page's text among the program's resources
// (":/pages" + path + "index.md").
//
// Thread-safety: pure functions over a constant table.
#pragma once

#include <QString>

#include "core/language.h"

namespace tarvela::ui {

enum class Route { tool, terms, privacy, verify, support, guides, guideClientData, guideGdpr, guideMasking };

// The path of a route in a language ("/terms/", "/it/termini/").
QString routePath(Route route, Language language);
// The language of a page path: the language of the route it names, else
// Italian when it starts with "/it/", else English.
Language languageOfPath(const QString& path);
// The path of the same page in the other language ("/" for unknown paths).
QString otherLanguagePath(const QString& path);
// The resource holding a page's text, or an empty string for paths that are
// not pages of the site.
QString pageResource(const QString& path);

}  // namespace tarvela::ui
