// A TrueType font embedded in a PDF being written with qpdf, as a composite
// (Type 0) font: Identity-H encoding, where each character is written as its
// glyph id in two bytes, and a ToUnicode map so that readers can copy and
// search the text.
//
// The whole font file is embedded (Flate-compressed), not a subset. Widths
// (`W`) and the ToUnicode map cover the glyphs actually drawn; each glyph
// maps back to the first character that produced it.
//
// Usage: construct (reserves the font's object), call encode() for every
// text shown and put fontObject() in each page's resources, then finish()
// once, before the document is written.
//
// Thread-safety: none; one document, one thread.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/truetype_font.h"

namespace tarvela {

// The font's name in the PDF (BaseFont, FontName, and the page resource).
inline constexpr char kUnicodeFontName[] = "LiberationSans";

class EmbeddedUnicodeFont {
 public:
  // REQUIRES: `pdf` and `font` outlive this object.
  EmbeddedUnicodeFont(QPDF& pdf, const TrueTypeFont& font);

  // A character can be drawn when it is one UTF-16 code unit (nothing
  // outside the Basic Multilingual Plane) that the font maps to a glyph.
  bool canEncode(char32_t c) const noexcept { return c < 0x10000 && font_.glyph(static_cast<char16_t>(c)) != 0; }

  // The advance of each UTF-16 code unit in font units (glyph 0's advance
  // for a unit without a glyph), 65,536 entries.
  const std::vector<uint16_t>& advances() const noexcept { return unitAdvances_; }

  // Appends the text as a hexadecimal glyph string ("<0024004f>") and
  // records the glyphs it uses. REQUIRES: canEncode is true for every unit.
  void encode(std::u16string_view text, std::string& out);

  // The Type 0 font object, for the pages' resources.
  QPDFObjectHandle fontObject() const { return type0_; }

  // Writes the font file, its descriptor, the descendant CID font and the
  // ToUnicode map, and fills in the Type 0 font. Call once.
  void finish();

 private:
  QPDF& pdf_;
  const TrueTypeFont& font_;
  QPDFObjectHandle type0_;
  std::vector<uint16_t> unitAdvances_;
  std::vector<char16_t> firstCharacter_;  // per glyph; 0 while unused
  std::vector<bool> used_;
};

}  // namespace tarvela
