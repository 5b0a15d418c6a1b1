/*
 * Embeds a TrueType font in a PDF whose text is written as glyph ids. Glyphs are marked as used
 * while text is encoded, and finish() builds the width list and the ToUnicode map from those
 * marks, so text encoded after it would be absent from both. The Type 0 dictionary exists from
 * construction, which lets pages refer to it before its contents are known.
 */
#include "output/pdf_unicode_font.h"

#include <algorithm>
#include <cmath>

namespace tarvela {
namespace {

using Object = QPDFObjectHandle;

constexpr char kHex[] = "0123456789abcdef";

// Writes the low 16 bits, highest digit first: 36 becomes "0024". The two-byte codes of Identity-H
// need all four digits.
void appendHex4(std::string& out, unsigned value) {
  out += kHex[value >> 12 & 0xF];
  out += kHex[value >> 8 & 0xF];
  out += kHex[value >> 4 & 0xF];
  out += kHex[value & 0xF];
}

// Rounds half up, so that -0.5 becomes 0 whatever the sign.
long long rounded(double value) { return static_cast<long long>(std::floor(value + 0.5)); }

Object name(const std::string& text) { return Object::newName("/" + text); }

}  // namespace

// The Type 0 font starts as an empty indirect dictionary that finish() fills in place. The tables
// of used glyphs have one entry per advance in the font, so a glyph id must be below that count to
// index them.
EmbeddedUnicodeFont::EmbeddedUnicodeFont(QPDF& pdf, const TrueTypeFont& font)
    : pdf_(pdf),
      font_(font),
      type0_(pdf.makeIndirectObject(Object::newDictionary())),
      unitAdvances_(0x10000),
      firstCharacter_(font.advances.size(), 0),
      used_(font.advances.size(), false) {
  for (size_t unit = 0; unit < unitAdvances_.size(); ++unit) {
    unitAdvances_[unit] = font.advance(font.glyph(static_cast<char16_t>(unit)));
  }
}

void EmbeddedUnicodeFont::encode(std::u16string_view text, std::string& out) {
  out += '<';
  for (char16_t c : text) {
    const uint16_t glyph = font_.glyph(c);
    // When several characters share a glyph, only the first is recorded, because the ToUnicode map
    // can give a glyph just one entry here.
    if (!used_[glyph]) {
      used_[glyph] = true;
      firstCharacter_[glyph] = c;
    }
    appendHex4(out, glyph);
  }
  out += '>';
}

void EmbeddedUnicodeFont::finish() {
  // PDF font metrics are in thousandths of the font size. With 2048 units per em, an advance of
  // 1139 becomes 556.15 and is written as 556.
  const double scale = 1000.0 / font_.unitsPerEm;
  auto scaled = [&](double value) { return Object::newInteger(rounded(value * scale)); };

  Object file = pdf_.newStream(std::string(font_.bytes));
  // Length1 is the size of the font file before compression, so it comes from the bytes
  // themselves.
  file.getDict().replaceKey("/Length1", Object::newInteger(static_cast<long long>(font_.bytes.size())));

  Object bbox = Object::newArray();
  for (int value : font_.bbox) bbox.appendItem(scaled(value));
  Object descriptor = Object::newDictionary();
  descriptor.replaceKey("/Type", name("FontDescriptor"));
  descriptor.replaceKey("/FontName", name(kUnicodeFontName));
  descriptor.replaceKey("/Flags", Object::newInteger(32));  // non-symbolic
  descriptor.replaceKey("/FontBBox", bbox);
  descriptor.replaceKey("/ItalicAngle", Object::newInteger(0));
  descriptor.replaceKey("/Ascent", scaled(font_.ascent));
  descriptor.replaceKey("/Descent", scaled(font_.descent));
  descriptor.replaceKey("/CapHeight", scaled(font_.capHeight));
  descriptor.replaceKey("/StemV", Object::newInteger(80));
  descriptor.replaceKey("/FontFile2", file);

  Object widths = Object::newArray();
  std::vector<uint16_t> glyphs;
  for (size_t glyph = 0; glyph < used_.size(); ++glyph) {
    if (!used_[glyph]) continue;
    glyphs.push_back(static_cast<uint16_t>(glyph));
    // Each used glyph adds its id and an array holding its one width: glyphs 3 and 36 with scaled
    // widths 278 and 667 give 3 [278] 36 [667].
    widths.appendItem(Object::newInteger(static_cast<long long>(glyph)));
    widths.appendItem(Object::newArray({scaled(font_.advances[glyph])}));
  }
  Object systemInfo = Object::newDictionary();
  systemInfo.replaceKey("/Registry", Object::newString("Adobe"));
  systemInfo.replaceKey("/Ordering", Object::newString("Identity"));
  systemInfo.replaceKey("/Supplement", Object::newInteger(0));
  Object descendant = Object::newDictionary();
  descendant.replaceKey("/Type", name("Font"));
  descendant.replaceKey("/Subtype", name("CIDFontType2"));
  descendant.replaceKey("/BaseFont", name(kUnicodeFontName));
  descendant.replaceKey("/CIDSystemInfo", systemInfo);
  descendant.replaceKey("/FontDescriptor", pdf_.makeIndirectObject(descriptor));
  descendant.replaceKey("/W", widths);
  // Readers use this default width for glyphs not listed in W; it is the advance of glyph 0.
  descendant.replaceKey("/DW", scaled(font_.advances[0]));
  // The codes in the text are already glyph ids of the embedded file, so they map to themselves.
  // Renumbering the font's glyphs would break this.
  descendant.replaceKey("/CIDToGIDMap", name("Identity"));

  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <ffff>\nendcodespacerange\n";
  // A bfchar section may hold at most 100 entries, and its opening number must match its contents:
  // 250 glyphs give sections of 100, 100 and 50. With no glyph used, no section is written.
  for (size_t block = 0; block < glyphs.size(); block += 100) {
    const size_t count = std::min<size_t>(100, glyphs.size() - block);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (size_t i = block; i < block + count; ++i) {
      cmap += '<';
      appendHex4(cmap, glyphs[i]);
      cmap += "> <";
      appendHex4(cmap, firstCharacter_[glyphs[i]]);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";

  // Changes the dictionary that fontObject() handed out, so pages that already refer to it get the
  // finished font.
  type0_.replaceKey("/Type", name("Font"));
  type0_.replaceKey("/Subtype", name("Type0"));
  type0_.replaceKey("/BaseFont", name(kUnicodeFontName));
  type0_.replaceKey("/Encoding", name("Identity-H"));
  type0_.replaceKey("/DescendantFonts", Object::newArray({pdf_.makeIndirectObject(descendant)}));
  type0_.replaceKey("/ToUnicode", pdf_.newStream(cmap));
}

}  // namespace tarvela
