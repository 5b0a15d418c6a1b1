// Numbers and sizes as the interface shows them.
//
// Numbers follow the table's locale: "1,234.5" in English (en-GB),
// "1.234,5" in Italian (it-IT), with at most the given number of decimals
// and no trailing zeros. File sizes are written "N B", "N.N KB" or "N.N MB"
// (1 KB = 1,024 bytes).
//
// Thread-safety: pure functions.
#pragma once

#include <QString>

#include "core/language.h"

namespace tarvela::ui {

QString formatNumber(double value, Language language, int maxDecimals = 1);
QString formatFileSize(qint64 bytes);

}  // namespace tarvela::ui
