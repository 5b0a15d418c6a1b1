/*
 * Sets the application-wide identity and look, and builds the starting options for the main
 * window.
 */
#include "host/window_config.h"

#include <QStyleFactory>

#include "ui/icons.h"

namespace tarvela::host {

// Runs before anything that derives per-user paths from these names, such as the preferences main
// creates next.
void configureApplication(QApplication& app) {
  QApplication::setApplicationName(QLatin1String(kProductName));
  QApplication::setApplicationDisplayName(QLatin1String(kProductName));
  QApplication::setApplicationVersion(QLatin1String(kVersion));
  QApplication::setOrganizationName(QLatin1String(kProductName));
  QApplication::setOrganizationDomain(QLatin1String(kOrganisationDomain));
  QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
  // One style on every platform, so the themes look the same everywhere.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setWindowIcon(ui::windowIcon());
}

// Leaves the engine unassigned; main sets it before handing the options to the window.
ui::FrameOptions frameOptions(Language language) {
  ui::FrameOptions options;
  options.language = language;
  options.startSection = QStringLiteral("riduci");
  options.contactEndpoint = QUrl(QLatin1String(kContactEndpoint));
  return options;
}

}  // namespace tarvela::host
