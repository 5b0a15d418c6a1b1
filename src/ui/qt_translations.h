// Qt's own texts (file choosers, message boxes, standard buttons) and its
// default number locale in the interface language, from the translations Qt
// installs beside itself.
//
// Thread-safety: GUI thread only. Never throws; without installed
// translations Qt's own texts stay in English.
#pragma once

#include "core/language.h"

namespace tarvela::ui {

// Replaces the Qt translation in use with the one of `language`.
void useQtTranslations(Language language);

}  // namespace tarvela::ui
