/*
 * Decides an input's kind from its leading bytes and name suffix, and separately adds up the sizes
 * that a ZIP directory declares, without unpacking anything. The ZIP walk finds the end record
 * from the tail, then follows the directory forward, checking that each entry fits before reading
 * it.
 */
#include "ingest/format_detection.h"

#include <cstdint>
#include <limits>

#include "core/failure.h"
#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela {
namespace {

// The suffix must be given in lower case, since only the name is folded.
bool endsWithIgnoringCase(std::u16string_view name, std::u16string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return unicode::toLower(name.substr(name.size() - suffix.size())) == suffix;
}

bool startsWithBytes(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// Little-endian: the bytes 50 4B 05 06 give 0x06054B50. The caller ensures that at + width stays
// within b.
uint32_t readLe(std::string_view b, size_t at, int width) {
  uint32_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

}  // namespace

std::string sniffFormat(std::u16string_view fileName, std::string_view bytes) {
  const bool zip = startsWithBytes(bytes, "PK");
  if (startsWithBytes(bytes, "%PDF")) return "pdf";
  if (zip && endsWithIgnoringCase(fileName, u".docx")) return "docx";
  if (endsWithIgnoringCase(fileName, u".docx")) throw Failure::docxCorrupt();
  if (endsWithIgnoringCase(fileName, u".md") || endsWithIgnoringCase(fileName, u".markdown")) return "md";
  if (endsWithIgnoringCase(fileName, u".txt")) return "txt";
  if (zip) return "docx";
  throw Failure::unsupportedFormat(toUtf8(fileName));
}

double zipUncompressedSize(std::string_view b) noexcept {
  const double invalid = std::numeric_limits<double>::quiet_NaN();
  const size_t n = b.size();
  if (n < 22) return invalid;
  // The end-of-central-directory record: 22 bytes plus a comment of up to 65,535.
  const size_t lowest = n > 65557 ? n - 65557 : 0;
  size_t eocd = std::string_view::npos;
  // Starts at the last place where 22 bytes fit, so the match nearest the end wins. The exit test
  // precedes the decrement because at is unsigned and would wrap below 0.
  for (size_t at = n - 22;; --at) {
    if (readLe(b, at, 4) == 0x06054B50) {
      eocd = at;
      break;
    }
    if (at == lowest) break;
  }
  if (eocd == std::string_view::npos) return invalid;
  const uint32_t entries = readLe(b, eocd + 10, 2);
  size_t offset = readLe(b, eocd + 16, 4);
  double total = 0;
  for (uint32_t e = 0; e < entries; ++e) {
    if (offset + 46 > n || readLe(b, offset, 4) != 0x02014B50) return invalid;
    const uint32_t size = readLe(b, offset + 24, 4);
    if (size == 0xFFFFFFFFu) return std::numeric_limits<double>::infinity();
    total += size;
    // Three variable-length fields follow the 46 fixed bytes: with lengths 8, 0 and 0 the next
    // entry starts 54 bytes on.
    offset += 46 + static_cast<size_t>(readLe(b, offset + 28, 2)) + readLe(b, offset + 30, 2) +
              readLe(b, offset + 32, 2);
  }
  return total;
}

}  // namespace tarvela
