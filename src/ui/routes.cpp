/*
 * One constant table pairs each route with an English and an Italian path, and the lookups here
 * scan it from top to bottom. Going from a route to a path compares the enum; going from a path
 * first adds a final slash, so "/terms" and "/terms/" find the same row. Matching is exact and
 * case-sensitive, and each function has its own fallback when no row matches.
 */
#include "ui/routes.h"

#include <QFile>
#include <array>

namespace tarvela::ui {

namespace {

struct RoutePaths {
  Route route;
  const char* english;
  const char* italian;
};

// Paths must end in a slash, since lookups compare them with slash-terminated input.
constexpr std::array<RoutePaths, 9> kRoutes{{
    {Route::tool, "/", "/it/"},
    {Route::terms, "/terms/", "/it/termini/"},
    {Route::privacy, "/privacy/", "/it/privacy/"},
    {Route::verify, "/verify/", "/it/verifica/"},
    {Route::support, "/support/", "/it/supporto/"},
    {Route::guides, "/guides/", "/it/guide/"},
    {Route::guideClientData, "/guides/chatgpt-client-data/", "/it/guide/chatgpt-dati-clienti/"},
    {Route::guideGdpr, "/guides/gdpr-generative-ai/", "/it/guide/gdpr-ai-generativa/"},
    {Route::guideMasking, "/guides/masking-contracts/", "/it/guide/mascherare-contratti/"},
}};

// An empty path becomes "/", the English path of the tool.
QString withFinalSlash(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

}  // namespace

QString routePath(Route route, Language language) {
  for (const RoutePaths& paths : kRoutes) {
    if (paths.route == route) return QLatin1String(language == Language::it ? paths.italian : paths.english);
  }
  return QStringLiteral("/");
}

Language languageOfPath(const QString& path) {
  const QString normalised = withFinalSlash(path);
  for (const RoutePaths& paths : kRoutes) {
    if (normalised == QLatin1String(paths.english)) return Language::en;
    if (normalised == QLatin1String(paths.italian)) return Language::it;
  }
  // Unlisted paths go by prefix: "/it/altro" gives Italian, "/item" becomes "/item/" and gives
  // English.
  return normalised.startsWith(QLatin1String("/it/")) ? Language::it : Language::en;
}

QString otherLanguagePath(const QString& path) {
  const QString normalised = withFinalSlash(path);
  for (const RoutePaths& paths : kRoutes) {
    if (normalised == QLatin1String(paths.english)) return QLatin1String(paths.italian);
    if (normalised == QLatin1String(paths.italian)) return QLatin1String(paths.english);
  }
  return QStringLiteral("/");
}

QString pageResource(const QString& path) {
  const QString normalised = withFinalSlash(path);
  for (const RoutePaths& paths : kRoutes) {
    // The tool has no page text, so "/" and "/it/" end in the empty result.
    if (paths.route == Route::tool) continue;
    if (normalised == QLatin1String(paths.english) || normalised == QLatin1String(paths.italian)) {
      // The path supplies both slashes: "/terms" gives ":/pages/terms/index.md".
      const QString resource = QStringLiteral(":/pages") + normalised + QStringLiteral("index.md");
      return QFile::exists(resource) ? resource : QString();
    }
  }
  return {};
}

}  // namespace tarvela::ui
