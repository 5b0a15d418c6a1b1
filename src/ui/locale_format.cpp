/*
 * Rounds a number before working out how many decimals it needs, and picks a file size's unit by
 * fixed thresholds, independently of the language.
 */
#include "ui/locale_format.h"

#include <QLocale>
#include <cmath>

namespace tarvela::ui {

QString formatNumber(double value, Language language, int maxDecimals) {
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  static const QLocale italian(QLocale::Italian, QLocale::Italy);
  const QLocale& locale = language == Language::it ? italian : english;
  const double scale = std::pow(10.0, maxDecimals);
  const double rounded = std::round(value * scale) / scale;
  int decimals = maxDecimals;
  // Drops a decimal while the value is whole without it: 2.50 with two decimals gives 25 and then
  // 2.5, so one decimal stays. The tolerance absorbs binary rounding errors.
  while (decimals > 0) {
    const double shifted = rounded * std::pow(10.0, decimals - 1);
    if (std::abs(shifted - std::round(shifted)) > 1e-9) break;
    --decimals;
  }
  return locale.toString(rounded, 'f', decimals);
}

QString formatFileSize(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  if (bytes < 1048576) return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
  return QStringLiteral("%1 MB").arg(bytes / 1048576.0, 0, 'f', 1);
}

}  // namespace tarvela::ui
