/*
 * Collects the letters and digits of a code in one forward pass, skipping separators, and succeeds
 * only on reaching exactly n of them.
 */
#include "detect/tolerant_reader.h"

#include "detect/text_chars.h"

namespace tarvela::detect {

std::optional<ReadCode> readTolerant(std::u16string_view text, size_t position, size_t n, ReadingKind kind) {
  ReadCode out;
  size_t separators = 0;
  bool lineFeed = false;
  // Separators count towards the 128 characters too.
  size_t limit = std::min(text.size(), position + 128);
  for (size_t i = position; i < limit; ++i) {
    char16_t c = text[i];
    if (isAsciiAlnum(c)) {
      size_t index = out.value.size();
      // With n == 13 the first two characters are exempt, leaving room for a country prefix before
      // eleven digits.
      bool digitPosition = (kind == ReadingKind::Vat && index >= (n == 13 ? 2u : 0u)) ||
                           (kind == ReadingKind::Iban && (index == 2 || index == 3));
      if (digitPosition && !isDigitLike(c)) return std::nullopt;
      out.value += c;
      out.end = i + 1;
      // The separator limit applies to each gap, whereas lineFeed is not reset and so covers the
      // whole code.
      separators = 0;
      if (out.value.size() == n) {
        if (out.end < text.size() && isAsciiAlnum(text[out.end])) return std::nullopt;
        return out;
      }
      continue;
    }
    if (!isReadingSeparator(c)) return std::nullopt;
    if (++separators > 8) return std::nullopt;
    if (c == '\n') {
      if (lineFeed) return std::nullopt;
      lineFeed = true;
    }
  }
  return std::nullopt;
}

}  // namespace tarvela::detect
