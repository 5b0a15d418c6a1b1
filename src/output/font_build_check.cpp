// Build step: refuses a font file that PDF output could not rely on.
//
// Usage: tarvela_font_build_check FONT.ttf STAMP
// The file must parse as the PDF writer parses it, every table must match
// its checksum (so a truncated or altered copy is caught, not only a
// missing table), and it must draw the scripts the program promises beyond
// Helvetica: Latin (with Latin Extended-A), Greek and Cyrillic. On success
// the stamp file is written; on failure the reason goes to stderr and the
// build stops.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "output/truetype_font.h"

namespace {

uint32_t u32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value <<= 8;
    if (at + i < bytes.size()) value |= static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The sum of the big-endian 32-bit words of a range, zero-padded.
uint32_t checksum(std::string_view bytes, size_t from, size_t length) {
  uint32_t sum = 0;
  for (size_t at = from; at < from + length; at += 4) sum += u32(bytes, at);
  return sum;
}

// Empty when every table matches its checksum and the whole file matches
// head's checkSumAdjustment; otherwise what does not.
std::string checksumProblem(std::string_view bytes) {
  if (bytes.size() < 12) return "file too short";
  const size_t tables = u32(bytes, 4) >> 16;
  if (12 + 16 * tables > bytes.size()) return "table directory past the end of the file";
  uint32_t adjustment = 0;
  size_t adjustmentAt = 0;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * i;
    const std::string tag = std::string(bytes.substr(record, 4));
    const uint32_t expected = u32(bytes, record + 4);
    const size_t offset = u32(bytes, record + 8);
    const size_t length = u32(bytes, record + 12);
    if (offset > bytes.size() || length > bytes.size() - offset) return "table " + tag + " past the end of the file";
    uint32_t sum = checksum(bytes, offset, length);
    if (tag == "head") {
      if (length < 12) return "table head too short";
      adjustmentAt = offset + 8;
      adjustment = u32(bytes, adjustmentAt);
      sum -= adjustment;  // the adjustment counts as zero in head's own checksum
    }
    if (sum != expected) return "table " + tag + " does not match its checksum";
  }
  if (adjustmentAt == 0) return "no head table";
  const uint32_t whole = checksum(bytes, 0, bytes.size()) - adjustment;
  if (static_cast<uint32_t>(0xB1B0AFBA - whole) != adjustment) return "file does not match its checksum";
  return {};
}

// Characters the font must draw: Latin-1, Latin Extended-A, basic Greek and
// Cyrillic.
std::string missingCharacter(const tarvela::TrueTypeFont& font) {
  const std::pair<char16_t, char16_t> ranges[] = {
      {0x0020, 0x007E}, {0x00A1, 0x00FF}, {0x0100, 0x017F}, {0x0391, 0x03A1}, {0x03A3, 0x03A9},
      {0x03B1, 0x03C9}, {0x0410, 0x044F}, {0x20AC, 0x20AC}, {0x2018, 0x201E},
  };
  for (const auto& [first, last] : ranges) {
    for (char32_t c = first; c <= last; ++c) {
      if (font.glyph(static_cast<char16_t>(c)) == 0) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        return code;
      }
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.ttf STAMP\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  try {
    if (const std::string problem = checksumProblem(bytes); !problem.empty()) {
      std::fprintf(stderr, "%s: damaged font: %s\n", argv[1], problem.c_str());
      return 1;
    }
    const tarvela::TrueTypeFont font = tarvela::parseTrueTypeFont(bytes);
    if (const std::string missing = missingCharacter(font); !missing.empty()) {
      std::fprintf(stderr, "%s: the font has no glyph for %s\n", argv[1], missing.c_str());
      return 1;
    }
  } catch (const tarvela::Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[1], failure.message().c_str());
    return 1;
  }
  std::ofstream stamp(argv[2], std::ios::binary | std::ios::trunc);
  stamp << "ok\n";
  return stamp.good() ? 0 : 1;
}
