#include "output/truetype_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/failure.h"
#include "output/helvetica_metrics.h"
#include "output/unicode_font.h"

namespace tarvela {
namespace {

void put16(std::string& out, int value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<int>(value >> 16));
  put16(out, static_cast<int>(value & 0xFFFF));
}

void set16(std::string& bytes, size_t at, int value) {
  bytes[at] = static_cast<char>(value >> 8 & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// A TrueType file from its tables, in the order given.
std::string sfnt(const std::vector<std::pair<std::string, std::string>>& tables) {
  std::string out;
  put32(out, 0x00010000);
  put16(out, static_cast<int>(tables.size()));
  put16(out, 0);
  put16(out, 0);
  put16(out, 0);
  size_t offset = 12 + 16 * tables.size();
  std::string data;
  for (const auto& [tag, table] : tables) {
    out += tag;
    put32(out, 0);
    put32(out, static_cast<uint32_t>(offset + data.size()));
    put32(out, static_cast<uint32_t>(table.size()));
    data += table;
    while (data.size() % 4 != 0) data += '\0';
  }
  return out + data;
}

struct Segment {
  int start, end, delta;
  std::vector<int> glyphIds;  // empty: the glyph is code + delta
};

std::string format4(const std::vector<Segment>& segments) {
  const int count = static_cast<int>(segments.size());
  std::string ends, starts, deltas, offsets, glyphIds;
  int glyphIdsBefore = 0;
  for (int i = 0; i < count; ++i) {
    const Segment& s = segments[static_cast<size_t>(i)];
    put16(ends, s.end);
    put16(starts, s.start);
    put16(deltas, s.delta & 0xFFFF);
    // From this segment's range offset to its first glyph id.
    put16(offsets, s.glyphIds.empty() ? 0 : 2 * (count - i) + 2 * glyphIdsBefore);
    for (int g : s.glyphIds) put16(glyphIds, g);
    glyphIdsBefore += static_cast<int>(s.glyphIds.size());
  }
  std::string out;
  put16(out, 4);
  put16(out, static_cast<int>(16 + 8 * count + glyphIds.size()));
  put16(out, 0);
  put16(out, 2 * count);
  put16(out, 0);
  put16(out, 0);
  put16(out, 0);
  out += ends;
  put16(out, 0);  // reserved pad
  return out + starts + deltas + offsets + glyphIds;
}

// A small font: 8 glyphs, 3 long metrics (500, 600, 700), a cmap with a
// delta segment, a glyph-id-array segment, a segment over surrogates, one
// past the glyph count and the final 0xFFFF segment.
struct SmallFont {
  int os2Version = 2;  // 0: no OS/2 table
  int platform = 3;
  int subtableFormat = 4;

  std::string bytes() const {
    std::string head(54, '\0');
    set16(head, 18, 1000);
    set16(head, 36, -50 & 0xFFFF);
    set16(head, 38, -200 & 0xFFFF);
    set16(head, 40, 1100);
    set16(head, 42, 900);
    std::string hhea(36, '\0');
    set16(hhea, 4, 800);
    set16(hhea, 6, -200 & 0xFFFF);
    set16(hhea, 34, 3);
    std::string maxp(6, '\0');
    set16(maxp, 4, 8);
    std::string hmtx;
    for (int advance : {500, 600, 700}) {
      put16(hmtx, advance);
      put16(hmtx, 0);
    }
    for (int i = 3; i < 8; ++i) put16(hmtx, 0);
    std::string subtable = format4({{0x41, 0x43, 1 - 0x41, {}},
                                    {0x100, 0x100, 50 - 0x100, {}},
                                    {0x3A9, 0x3AB, 1, {4, 0, 5}},
                                    {0xD800, 0xD801, 1 - 0xD800, {}},
                                    {0xFFFF, 0xFFFF, 1, {}}});
    set16(subtable, 0, subtableFormat);
    std::string cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, platform);
    put16(cmap, 1);
    put32(cmap, 12);
    cmap += subtable;
    std::vector<std::pair<std::string, std::string>> tables = {
        {"cmap", cmap}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
    if (os2Version > 0) {
      std::string os2(96, '\0');
      set16(os2, 0, os2Version);
      set16(os2, 88, 650);
      tables.insert(tables.begin(), {"OS/2", os2});
    }
    return sfnt(tables);
  }
};

// Where a table starts, from the directory (offsets here stay below 65,536).
size_t tableOffset(const std::string& bytes, const std::string& tag) {
  const size_t record = bytes.find(tag);
  return static_cast<size_t>(static_cast<unsigned char>(bytes[record + 10])) << 8 |
         static_cast<unsigned char>(bytes[record + 11]);
}

std::map<char16_t, uint16_t> mapped(const TrueTypeFont& font) {
  std::map<char16_t, uint16_t> out;
  for (size_t c = 0; c < font.glyphs.size(); ++c) {
    if (font.glyphs[c] != 0) out[static_cast<char16_t>(c)] = font.glyphs[c];
  }
  return out;
}

TEST(ParseTrueTypeFont, ReadsMetricsAdvancesAndTheUnicodeMap) {
  const std::string bytes = SmallFont().bytes();
  const TrueTypeFont font = parseTrueTypeFont(bytes);
  EXPECT_EQ(font.bytes.size(), bytes.size());
  EXPECT_EQ(font.unitsPerEm, 1000);
  EXPECT_EQ(font.bbox, (std::array<int, 4>{-50, -200, 1100, 900}));
  EXPECT_EQ(font.ascent, 800);
  EXPECT_EQ(font.descent, -200);
  EXPECT_EQ(font.capHeight, 650);
  // Glyphs past the long metrics take the last one's advance.
  EXPECT_EQ(font.advances, (std::vector<uint16_t>{500, 600, 700, 700, 700, 700, 700, 700}));
  // A through C by delta; U+03A9 and U+03AB through the glyph id array plus
  // delta, U+03AA's zero left out; U+0100 (glyph 50 of 8), the surrogates
  // and U+FFFF never mapped.
  const std::map<char16_t, uint16_t> expected = {{u'A', 1}, {u'B', 2}, {u'C', 3}, {0x3A9, 5}, {0x3AB, 6}};
  EXPECT_EQ(mapped(font), expected);
}

TEST(ParseTrueTypeFont, CapHeightFallsBackToTheAscentBeforeOs2Version2) {
  for (int version : {0, 1}) {
    SmallFont small;
    small.os2Version = version;
    const std::string bytes = small.bytes();
    EXPECT_EQ(parseTrueTypeFont(bytes).capHeight, 800) << "OS/2 version " << version;
  }
}

// Each broken font is refused with the message that names its defect.
TEST(ParseTrueTypeFont, RefusesBrokenFonts) {
  const std::string good = SmallFont().bytes();
  auto renamed = [&](const std::string& tag) {
    std::string bytes = good;
    bytes.replace(bytes.find(tag), 4, "xxxx");
    return bytes;
  };
  SmallFont otherPlatform;
  otherPlatform.platform = 1;
  SmallFont format6;
  format6.subtableFormat = 6;
  std::string cmapPastTheEnd = good;
  set16(cmapPastTheEnd, cmapPastTheEnd.find("cmap") + 8, 0x7FFF);
  std::string noGlyphs = good;
  set16(noGlyphs, tableOffset(good, "maxp") + 4, 0);

  const std::pair<std::string, std::string> cases[] = {
      {renamed("head"), "Tabella head mancante."},
      {renamed("hhea"), "Tabella hhea mancante."},
      {renamed("hmtx"), "Tabella hmtx mancante."},
      {renamed("cmap"), "Tabella cmap mancante."},
      {renamed("maxp"), "Tabella maxp mancante."},
      {otherPlatform.bytes(), "cmap Unicode mancante."},
      {format6.bytes(), "cmap Unicode mancante."},
      {cmapPastTheEnd, "Font TrueType danneggiato."},
      {good.substr(0, good.size() - 40), "Font TrueType danneggiato."},
      {good.substr(0, 20), "Font TrueType danneggiato."},
      {"", "Font TrueType danneggiato."},
      {noGlyphs, "Font TrueType danneggiato."},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      parseTrueTypeFont(bytes);
      ADD_FAILURE() << "accepted; expected " << message;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.message(), message);
    }
  }
}

// The carried font read by the program's own parser agrees with what is
// known of Liberation Sans independently: it is metric-compatible with
// Helvetica (so every printable ASCII advance, scaled to 1000 units, is
// Helvetica's width), and it draws Polish, Greek and Cyrillic but no emoji or
// Chinese.
TEST(LoadUnicodeFont, IsLiberationSansWithHelveticasMetrics) {
  const TrueTypeFont& font = loadUnicodeFont();
  EXPECT_EQ(&font, &loadUnicodeFont()) << "parsed again";
  EXPECT_EQ(font.bytes.data(), unicodeFontFile().data());
  EXPECT_EQ(font.unitsPerEm, 2048);
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    ASSERT_NE(font.glyph(c), 0) << static_cast<int>(c);
    const double scaled = font.advance(font.glyph(c)) * 1000.0 / font.unitsPerEm;
    EXPECT_NEAR(scaled, helveticaAdvance(c), 1.0) << static_cast<char>(c);
  }
  for (char16_t c : std::u16string(u"łŁżŹęĘΩωαβЖжЯяЁё€")) EXPECT_NE(font.glyph(c), 0) << static_cast<int>(c);
  for (char16_t c : std::u16string(u"中\u200B\uFEFF\u0001\r")) EXPECT_EQ(font.glyph(c), 0) << static_cast<int>(c);
  EXPECT_GT(font.ascent, 0);
  EXPECT_LT(font.descent, 0);
  EXPECT_GT(font.capHeight, 0);
}

}  // namespace
}  // namespace tarvela
