/*
 * Extracts metrics, advances and a character-to-glyph table from a TrueType file in memory.
 * parseTrueTypeFont locates the tables through the directory, reads the fixed-offset fields, then
 * fills the advances and finally the glyph map from the cmap subtable. All access goes through
 * Reader, which throws as soon as a read would pass the end, so the parsing code can follow
 * offsets found in the file without checks of its own.
 */
#include "output/truetype_font.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/failure.h"

namespace tarvela {
namespace {

Failure damaged() { return Failure::fontDamaged("Font TrueType danneggiato."); }

// Big-endian reads, each checked against the end of the file.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  uint16_t u16(size_t at) const {
    need(at, 2);
    return static_cast<uint16_t>(byte(at) << 8 | byte(at + 1));
  }
  // Reinterprets the 16 bits as two's complement: 0xFF38 reads as −200.
  int s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) const {
    need(at, 4);
    return static_cast<uint32_t>(byte(at)) << 24 | static_cast<uint32_t>(byte(at + 1)) << 16 |
           static_cast<uint32_t>(byte(at + 2)) << 8 | byte(at + 3);
  }
  void need(size_t at, size_t length) const {
    // Written as a subtraction because at + length could overflow. The first test keeps the
    // subtraction from wrapping: in 100 bytes, a 2-byte read at 99 fails since 2 > 1.
    if (at > bytes_.size() || length > bytes_.size() - at) throw damaged();
  }

 private:
  // Goes through unsigned char because a plain char may be signed, and a byte such as 0xE9 would
  // then spread ones into the upper bits.
  uint32_t byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

// The offset of a table from the directory: the number of tables at offset
// 4, then 16-byte records from offset 12 (tag, checksum, offset, length).
std::optional<size_t> findTable(const Reader& in, std::string_view tag) {
  const size_t count = in.u16(4);
  for (size_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * i;
    in.need(record, 16);
    const uint32_t t = in.u32(record);
    const std::string name{static_cast<char>(t >> 24), static_cast<char>(t >> 16 & 0xFF),
                           static_cast<char>(t >> 8 & 0xFF), static_cast<char>(t & 0xFF)};
    if (name == tag) return in.u32(record + 8);
  }
  return std::nullopt;
}

// For tables the parser cannot do without; optional ones go through findTable directly.
size_t requireTable(const Reader& in, std::string_view tag) {
  const std::optional<size_t> at = findTable(in, tag);
  if (!at) throw Failure::fontDamaged("Tabella " + std::string(tag) + " mancante.");
  return *at;
}

// The Windows Unicode BMP subtable (platform 3, encoding 1) in format 4.
size_t findUnicodeSubtable(const Reader& in, size_t cmap) {
  const size_t count = in.u16(cmap + 2);
  for (size_t i = 0; i < count; ++i) {
    const size_t record = cmap + 4 + 8 * i;
    if (in.u16(record) != 3 || in.u16(record + 2) != 1) continue;
    // The stored offset counts from the start of the cmap table, not of the file.
    const size_t subtable = cmap + in.u32(record + 4);
    if (in.u16(subtable) == 4) return subtable;
  }
  throw Failure::fontDamaged("cmap Unicode mancante.");
}

void readFormat4(const Reader& in, size_t subtable, size_t glyphCount, std::vector<uint16_t>& glyphs) {
  // The field holds twice the number of segments: 8 means 4 segments.
  const size_t segments = in.u16(subtable + 6) / 2;
  const size_t ends = subtable + 14;
  const size_t starts = ends + 2 * segments + 2;  // past the reserved pad
  const size_t deltas = starts + 2 * segments;
  const size_t rangeOffsets = deltas + 2 * segments;
  for (size_t s = 0; s < segments; ++s) {
    const uint32_t end = in.u16(ends + 2 * s);
    const uint32_t start = in.u16(starts + 2 * s);
    const uint32_t delta = in.u16(deltas + 2 * s);
    const size_t rangeOffsetAt = rangeOffsets + 2 * s;
    const uint32_t rangeOffset = in.u16(rangeOffsetAt);
    // 0xFFFF is left out because format 4 reserves it for the segment that closes the list. A
    // segment whose start lies past its end maps nothing.
    for (uint32_t c = start; c <= end && c < 0xFFFF; ++c) {
      uint32_t glyph;
      if (rangeOffset == 0) {
        // The delta is a signed value read as unsigned, and the mask makes the sum wrap: c = 65
        // with delta −29 (stored as 65507) gives 65572, which becomes glyph 36.
        glyph = (c + delta) & 0xFFFF;
      } else {
        // The range offset counts bytes from its own position in the file. With the field at 500,
        // an offset of 20 and the third character of the segment, the glyph id is read at 500 + 20
        // + 4 = 524.
        glyph = in.u16(rangeOffsetAt + rangeOffset + 2 * (c - start));
        // Zero means no glyph and must stay zero; adding the delta would turn it into some
        // unrelated glyph.
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      // A surrogate code unit is half a character, never one to draw; a
      // glyph id past the glyph count names no glyph.
      if (glyph == 0 || glyph >= glyphCount || (c >= 0xD800 && c <= 0xDFFF)) continue;
      glyphs[c] = static_cast<uint16_t>(glyph);
    }
  }
}

}  // namespace

TrueTypeFont parseTrueTypeFont(std::string_view bytes) {
  const Reader in(bytes);
  const size_t head = requireTable(in, "head");
  const size_t hhea = requireTable(in, "hhea");
  const size_t hmtx = requireTable(in, "hmtx");
  const size_t cmap = requireTable(in, "cmap");
  const size_t maxp = requireTable(in, "maxp");
  const std::optional<size_t> os2 = findTable(in, "OS/2");

  TrueTypeFont font;
  font.bytes = bytes;
  font.unitsPerEm = in.u16(head + 18);
  font.bbox = {in.s16(head + 36), in.s16(head + 38), in.s16(head + 40), in.s16(head + 42)};
  font.ascent = in.s16(hhea + 4);
  font.descent = in.s16(hhea + 6);
  // Short-circuiting keeps the version from being read when the table is absent, and the cap
  // height from being read in versions that lack the field.
  font.capHeight = os2 && in.u16(*os2) >= 2 ? in.s16(*os2 + 88) : font.ascent;

  const size_t glyphCount = in.u16(maxp + 4);
  const size_t metrics = in.u16(hhea + 34);
  // Needed by what follows: metrics − 1 would wrap at zero, and the fallback in advance() needs an
  // entry for glyph 0.
  if (font.unitsPerEm == 0 || glyphCount == 0 || metrics == 0) throw damaged();
  font.advances.resize(glyphCount);
  // Each full record is 4 bytes, the advance first. Glyphs past the last record share its advance:
  // with 3 records and 5 glyphs, glyphs 2, 3 and 4 all read at hmtx + 8.
  for (size_t g = 0; g < glyphCount; ++g) font.advances[g] = in.u16(hmtx + 4 * std::min(g, metrics - 1));

  // Must be sized before readFormat4, which indexes it by code unit without checking.
  font.glyphs.assign(0x10000, 0);
  readFormat4(in, findUnicodeSubtable(in, cmap), glyphCount, font.glyphs);
  return font;
}

}  // namespace tarvela
