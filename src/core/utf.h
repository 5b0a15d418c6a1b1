// Conversions between UTF-8 bytes and the engine's UTF-16 text.
//
// Inside the engine text is std::u16string and every offset is in UTF-16 code
// units; UTF-8 appears only at the edges (files, JSON, the terminal). These
// functions never throw and never crash on invalid input.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvela {

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD (as every UTF-8 writer
// must); the UTF-16 text itself keeps it.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16, lenient: each invalid sequence becomes U+FFFD.
std::u16string fromUtf8(std::string_view bytes);

// UTF-8 to UTF-16, strict: nullopt on any invalid sequence (overlong forms,
// encoded surrogates, values above U+10FFFF, truncated sequences).
std::optional<std::u16string> decodeUtf8Strict(std::string_view bytes);

// UTF-16 bytes (little- or big-endian) to text, strict: nullopt on an odd
// byte count or an unpaired surrogate.
std::optional<std::u16string> decodeUtf16Strict(std::string_view bytes, bool bigEndian);

// windows-1252 as the WHATWG Encoding Standard defines it: the five
// unassigned bytes map to the C1 controls of the same value. Cannot fail.
std::u16string decodeWindows1252(std::string_view bytes);

// True for a UTF-16 high (lead) or low (trail) surrogate code unit.
constexpr bool isHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at `pos` (a whole pair when it starts one, else the single
// unit, lone surrogates included) and the number of units it takes.
struct CodePoint {
  char32_t value;
  int units;
};
CodePoint codePointAt(std::u16string_view text, size_t pos) noexcept;

// Appends one code point as UTF-16.
void appendCodePoint(std::u16string& out, char32_t cp);

// Shorthand for literals in code and tests: u16("città").
inline std::u16string u16(std::string_view utf8) { return fromUtf8(utf8); }

}  // namespace tarvela
