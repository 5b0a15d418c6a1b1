#include "output/helvetica_metrics.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tarvela {
namespace {

// Advance widths of the WinAnsiEncoding codes 0x20 to 0xFF (Helvetica's
// metrics; 0 for the codes without a glyph: 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D).
constexpr std::array<uint16_t, 224> kWidths = {
     278,  278,  355,  556,  556,  889,  667,  191,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  278,  278,  584,  584,  584,  556,  // 0x30
    1015,  667,  667,  722,  722,  667,  611,  778,  722,  278,  500,  667,  556,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  278,  278,  278,  469,  556,  // 0x50
     333,  556,  556,  500,  556,  556,  278,  556,  556,  222,  222,  500,  222,  833,  556,  556,  // 0x60
     556,  556,  333,  500,  278,  556,  500,  722,  500,  500,  500,  334,  260,  334,  584,    0,  // 0x70
     556,    0,  222,  556,  333, 1000,  556,  556,  333, 1000,  667,  333, 1000,    0,  611,    0,  // 0x80
       0,  222,  222,  333,  333,  350,  556, 1000,  333, 1000,  500,  333,  944,    0,  500,  667,  // 0x90
     278,  333,  556,  556,  556,  556,  260,  556,  333,  737,  370,  556,  584,  333,  737,  333,  // 0xA0
     400,  584,  333,  333,  333,  556,  537,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     667,  667,  667,  667,  667,  667, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  500,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     556,  556,  556,  556,  556,  556,  556,  584,  611,  556,  556,  556,  556,  500,  556,  500,  // 0xF0
};

// The characters of 0x80 to 0x9F, sorted by character.
struct Special {
  char16_t character;
  uint8_t code;
};
constexpr Special kSpecials[] = {
    {0x0152, 0x8C},  // OE
    {0x0153, 0x9C},  // oe
    {0x0160, 0x8A},  // Scaron
    {0x0161, 0x9A},  // scaron
    {0x0178, 0x9F},  // Ydieresis
    {0x017D, 0x8E},  // Zcaron
    {0x017E, 0x9E},  // zcaron
    {0x0192, 0x83},  // florin
    {0x02C6, 0x88},  // circumflex
    {0x02DC, 0x98},  // tilde
    {0x2013, 0x96},  // endash
    {0x2014, 0x97},  // emdash
    {0x2018, 0x91},  // quoteleft
    {0x2019, 0x92},  // quoteright
    {0x201A, 0x82},  // quotesinglbase
    {0x201C, 0x93},  // quotedblleft
    {0x201D, 0x94},  // quotedblright
    {0x201E, 0x84},  // quotedblbase
    {0x2020, 0x86},  // dagger
    {0x2021, 0x87},  // daggerdbl
    {0x2022, 0x95},  // bullet
    {0x2026, 0x85},  // ellipsis
    {0x2030, 0x89},  // perthousand
    {0x2039, 0x8B},  // guilsinglleft
    {0x203A, 0x9B},  // guilsinglright
    {0x20AC, 0x80},  // Euro
    {0x2122, 0x99},  // trademark
};

constexpr bool sortedByCharacter() {
  for (size_t i = 1; i < std::size(kSpecials); ++i) {
    if (kSpecials[i - 1].character >= kSpecials[i].character) return false;
  }
  return true;
}
static_assert(sortedByCharacter());

}  // namespace

uint8_t winAnsiCode(char32_t c) noexcept {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  const auto* found = std::lower_bound(std::begin(kSpecials), std::end(kSpecials), c,
                                       [](const Special& s, char32_t v) { return s.character < v; });
  return found != std::end(kSpecials) && found->character == c ? found->code : 0;
}

uint16_t helveticaAdvance(char32_t c) noexcept {
  const uint8_t code = winAnsiCode(c);
  return code == 0 ? 0 : kWidths[code - 0x20];
}

}  // namespace tarvela
