// A TrueType font read far enough to set text with it in a PDF: its metrics,
// the advance width of every glyph, and which glyph draws each character of
// the Basic Multilingual Plane.
//
// parseTrueTypeFont reads any TrueType file held in memory (the font that PDF
// output embeds is loaded through unicode_font.h). Only the tables that
// setting text needs are read: `head`, `hhea`, `maxp`, `hmtx`, `OS/2` (when
// present) and the Windows Unicode BMP subtable of `cmap` (platform 3,
// encoding 1, format 4). Every read is bounds-checked, so a truncated or
// damaged file is refused, never read past its end.
//
// Errors (Failure, kind Message, Italian engine messages):
//   - "Tabella TAG mancante." when `head`, `hhea`, `hmtx`, `cmap` or `maxp`
//     is missing (TAG being the table's tag);
//   - "cmap Unicode mancante." when `cmap` has no format-4 subtable for
//     platform 3, encoding 1;
//   - "Font TrueType danneggiato." when a table or a value lies outside the
//     file, or the font declares no glyphs or no units per em.
//
// Thread-safety: pure function; a parsed font is an immutable value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvela {

struct TrueTypeFont {
  std::string_view bytes;  // the whole file; not owned (see parseTrueTypeFont)
  int unitsPerEm = 0;      // head + 18
  std::array<int, 4> bbox{};  // xMin, yMin, xMax, yMax (head + 36 … 42)
  int ascent = 0;             // hhea + 4
  int descent = 0;            // hhea + 6 (negative below the baseline)
  int capHeight = 0;          // OS/2 + 88 from version 2 on, otherwise the ascent
  // Advance width of each glyph id below the glyph count, in font units.
  std::vector<uint16_t> advances;
  // Glyph id of each UTF-16 code unit (65,536 entries); 0 where the font has
  // no glyph. Surrogate code units are never mapped.
  std::vector<uint16_t> glyphs;

  // The glyph of a code unit, 0 when there is none.
  uint16_t glyph(char16_t unit) const noexcept { return glyphs[unit]; }
  // The advance of a glyph id; glyph 0's advance for an id the font lacks.
  uint16_t advance(uint16_t glyph) const noexcept { return glyph < advances.size() ? advances[glyph] : advances[0]; }
};

// Reads a TrueType file. REQUIRES: `bytes` outlive the returned font (it
// keeps a view of them). Throws Failure as listed above.
TrueTypeFont parseTrueTypeFont(std::string_view bytes);

}  // namespace tarvela
