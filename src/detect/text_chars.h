// Character classes shared by the detectors.
//
// "Letter or digit" means ASCII A–Z, a–z, 0–9 unless a Unicode class is named.
// The OCR digit mapping reads "O"/"o" as 0 and "I"/"l" as 1 (OCR confuses
// them with digits); upper-case "L" and lower-case "i" are left alone.
// Separators of the tolerant reading: space, tab, CR, LF, ".", "-".
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/unicode.h"

namespace tarvela::detect {

constexpr bool isAsciiDigit(char16_t c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(char16_t c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isAsciiUpper(char16_t c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char16_t c) noexcept { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiAlnum(char16_t c) noexcept { return isAsciiDigit(c) || isAsciiLetter(c); }
// The regex class \w (ASCII letters, digits, "_").
constexpr bool isWordChar(char16_t c) noexcept { return isAsciiAlnum(c) || c == '_'; }
constexpr bool isDigitLike(char16_t c) noexcept { return isAsciiDigit(c) || c == 'O' || c == 'I' || c == 'l'; }
constexpr bool isReadingSeparator(char16_t c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.' || c == '-';
}
constexpr char16_t ocrDigit(char16_t c) noexcept {
  return (c == 'O' || c == 'o') ? u'0' : (c == 'I' || c == 'l') ? u'1' : c;
}
constexpr char16_t asciiUpper(char16_t c) noexcept { return isAsciiLower(c) ? static_cast<char16_t>(c - 32) : c; }

inline std::u16string asciiUpper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = asciiUpper(c);
  return out;
}

// The white-space set of the patterns (\s), with a fast path for ASCII.
inline bool isSpaceChar(char16_t c) noexcept {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return unicode::isWhiteSpace(c);
}

// The runs of non-white-space characters of a value, in order.
inline std::vector<std::u16string_view> whitespaceWords(std::u16string_view value) {
  std::vector<std::u16string_view> out;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && isSpaceChar(value[i])) ++i;
    size_t j = i;
    while (j < value.size() && !isSpaceChar(value[j])) ++j;
    if (j > i) out.push_back(value.substr(i, j - i));
    i = j;
  }
  return out;
}

// Line breaks: LF, CR, U+2028, U+2029.
constexpr bool isLineBreak(char16_t c) noexcept { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

// True when text holds an ASCII digit.
inline bool hasDigit(std::u16string_view text) noexcept {
  for (char16_t c : text) {
    if (isAsciiDigit(c)) return true;
  }
  return false;
}

}  // namespace tarvela::detect
