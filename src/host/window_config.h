// The desktop host's configuration: application identity (name, version,
// organisation, style, icon) and the options of the main window (start
// language and section, the contact service).
//
// Thread-safety: GUI thread, before the first window is built.
#pragma once

#include <QApplication>

#include "ui/main_window.h"

namespace tarvela::host {

inline constexpr char kProductName[] = "Tarvela";
inline constexpr char kVersion[] = "0.1.0";
inline constexpr char kOrganisationDomain[] = "app.tarvela";
// The application identifier: the name of the installed desktop entry and
// icon (packaging/), by which desktops match the window to them.
inline constexpr char kApplicationId[] = "app.tarvela.Tarvela";
// The maker's contact service: the one address the program ever connects to.
inline constexpr char kContactEndpoint[] = "https://tarvela.app/api/contact";

// Names the application (which also places its per-user settings) and its
// desktop entry, sets the style and the window icon.
void configureApplication(QApplication& app);
// The options of a main window in a language, opening the Reduce section.
ui::FrameOptions frameOptions(Language language);

}  // namespace tarvela::host
