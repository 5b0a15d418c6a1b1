// Unicode helpers over ICU: normalisation, combining-mark removal, full case
// mappings and general categories, all on UTF-16 text.
//
// Invalid input (lone surrogates) never fails: ICU passes it through.
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace tarvela::unicode {

std::u16string nfc(std::u16string_view text);
std::u16string nfd(std::u16string_view text);
std::u16string nfkd(std::u16string_view text);
// NFD, then every combining mark (category M) removed: "Città" -> "Citta".
std::u16string stripMarks(std::u16string_view text);

// Full case mappings in the root locale (the text may grow: "straße" -> "STRASSE").
std::u16string toUpper(std::u16string_view text);
std::u16string toLower(std::u16string_view text);
// Full case folding (for caseless comparison).
std::u16string foldCase(std::u16string_view text);

// General categories of a code point.
bool isLetter(char32_t cp) noexcept;       // L
bool isUpper(char32_t cp) noexcept;        // Lu
bool isLower(char32_t cp) noexcept;        // Ll
bool isMark(char32_t cp) noexcept;         // M
bool isNumber(char32_t cp) noexcept;       // N
bool isSpaceSeparator(char32_t cp) noexcept;  // Zs
// The ECMAScript white-space set (tab, VT, FF, space, U+00A0, U+FEFF, Zs, LF,
// CR, U+2028, U+2029); U+0085 is not white space.
bool isWhiteSpace(char32_t cp) noexcept;
// The ICU general category value (UCharCategory) of a code point.
int generalCategory(char32_t cp) noexcept;

}  // namespace tarvela::unicode
