// Helvetica, the standard PDF font every reader has, as the PDF writer uses
// it: through WinAnsiEncoding (the Windows-1252 character set), with the
// font's published advance widths.
//
// A character is writable in Helvetica when WinAnsiEncoding gives it a code
// with a glyph: printable ASCII, U+00A0 to U+00FF and the 27 typographic
// characters of 0x80 to 0x9F (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž
// Ÿ). Control characters have no glyph and are not writable.
//
// Thread-safety: pure functions over constant tables.
#pragma once

#include <cstdint>

namespace tarvela {

// Widths are in thousandths of the font size.
inline constexpr int kHelveticaUnitsPerEm = 1000;

// The WinAnsiEncoding code of a character, or 0 when it is not writable.
uint8_t winAnsiCode(char32_t c) noexcept;

// The advance width of a character (0 when it is not writable).
uint16_t helveticaAdvance(char32_t c) noexcept;

}  // namespace tarvela
