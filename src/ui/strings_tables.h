// The builders of the two string tables (one file per language).
#pragma once

#include "ui/strings.h"

namespace tarvela::ui {

Strings englishStrings();
Strings italianStrings();

}  // namespace tarvela::ui
