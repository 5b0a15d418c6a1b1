// Conversions between Qt's strings and the engine's UTF-16 strings: the same
// code units, copied, so every character (a lone surrogate included) survives
// the round trip.
//
// Thread-safety: pure functions.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tarvela::desktop {

inline std::u16string toU16(const QString& text) { return text.toStdU16String(); }

inline QString toQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace tarvela::desktop
