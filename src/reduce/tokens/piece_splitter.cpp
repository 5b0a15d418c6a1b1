#include "reduce/tokens/piece_splitter.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela::tokens {

namespace {

// Character classes of the split pattern, as bits.
enum : uint8_t {
  kLetter = 1,    // \p{L}
  kNumber = 2,    // \p{N}
  kUpper = 4,     // [\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]
  kLower = 8,     // [\p{Ll}\p{Lm}\p{Lo}\p{M}]
  kSpace = 16,    // \s
  kNewline = 32,  // [\r\n]
};

uint8_t classify(char32_t cp) noexcept {
  uint8_t bits = 0;
  switch (u_charType(static_cast<UChar32>(cp))) {
    case U_UPPERCASE_LETTER:
    case U_TITLECASE_LETTER:
      bits = kLetter | kUpper;
      break;
    case U_LOWERCASE_LETTER:
      bits = kLetter | kLower;
      break;
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      bits = kLetter | kUpper | kLower;
      break;
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      bits = kUpper | kLower;
      break;
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      bits = kNumber;
      break;
    default:
      break;
  }
  if (unicode::isWhiteSpace(cp)) bits |= kSpace;
  if (cp == u'\r' || cp == u'\n') bits |= kNewline;
  return bits;
}

// Classes of every BMP code unit; surrogate code units get none (a lone
// surrogate is "other"; pairs are classified by code point).
const std::array<uint8_t, 0x10000>& bmpClasses() {
  static const auto table = [] {
    std::array<uint8_t, 0x10000> t{};
    for (char32_t c = 0; c < 0x10000; ++c) t[c] = (c >= 0xD800 && c <= 0xDFFF) ? 0 : classify(c);
    return t;
  }();
  return table;
}

// A scan over the text's characters (code points; a lone surrogate is one).
struct Scan {
  const char16_t* s;
  size_t n;
  const std::array<uint8_t, 0x10000>& bmp;

  // Class of the character at p and its length in code units. REQUIRES: p < n.
  uint8_t at(size_t p, size_t& length) const noexcept {
    const char16_t c = s[p];
    if (isHighSurrogate(c) && p + 1 < n && isLowSurrogate(s[p + 1])) {
      length = 2;
      return classify(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[p + 1] - 0xDC00));
    }
    length = 1;
    return bmp[c];
  }
  uint8_t at(size_t p) const noexcept {
    size_t length;
    return at(p, length);
  }

  // End of the run of characters having any of `bits`, from p.
  size_t runEnd(size_t p, uint8_t bits) const noexcept {
    size_t length;
    while (p < n && (at(p, length) & bits)) p += length;
    return p;
  }

  // (?i:'s|'t|'re|'ve|'m|'ll|'d)? at p: its end. Simple case folding adds
  // U+017F (long s) to "s"; no other character folds to these letters.
  size_t contraction(size_t p) const noexcept {
    if (p + 1 >= n || s[p] != u'\'') return p;
    const auto is = [&](size_t q, char16_t lower) {
      return q < n && (s[q] == lower || s[q] == lower - 0x20 || (lower == u's' && s[q] == 0x017F));
    };
    if (is(p + 1, u's') || is(p + 1, u't') || is(p + 1, u'm') || is(p + 1, u'd')) return p + 2;
    if ((is(p + 1, u'r') || is(p + 1, u'v')) && is(p + 2, u'e')) return p + 3;
    if (is(p + 1, u'l') && is(p + 2, u'l')) return p + 3;
    return p;
  }

  // Alternative 1 without its prefix, from b: upper* lower+ contraction?.
  // The greedy upper* run gives characters back until lower+ can start.
  size_t lettersLowerLast(size_t b) const noexcept {
    size_t p = b;
    size_t lastLowerEnd = SIZE_MAX;  // end of the last run character that is also "lower"
    size_t length;
    while (p < n) {
      const uint8_t k = at(p, length);
      if (!(k & kUpper)) break;
      p += length;
      if (k & kLower) lastLowerEnd = p;
    }
    if (p < n && (at(p) & kLower)) return contraction(runEnd(p, kLower));
    if (lastLowerEnd == SIZE_MAX) return SIZE_MAX;
    return contraction(lastLowerEnd);
  }

  // Alternative 2 without its prefix, from b: upper+ lower* contraction?.
  size_t lettersUpperFirst(size_t b) const noexcept {
    if (b >= n || !(at(b) & kUpper)) return SIZE_MAX;
    return contraction(runEnd(runEnd(b, kUpper), kLower));
  }
};

}  // namespace

size_t pieceEnd(std::u16string_view text, size_t start) noexcept {
  const Scan scan{text.data(), text.size(), bmpClasses()};
  const size_t n = text.size();
  size_t length0;
  const uint8_t k0 = scan.at(start, length0);

  // 1 and 2: letters, with an optional leading character that is not a
  // letter, a number, CR or LF (tried with it first, then without).
  const bool prefixable = !(k0 & (kLetter | kNumber | kNewline));
  if (prefixable || (k0 & (kUpper | kLower))) {
    const size_t afterPrefix = start + length0;
    size_t end;
    if (prefixable && (end = scan.lettersLowerLast(afterPrefix)) != SIZE_MAX) return end;
    if ((end = scan.lettersLowerLast(start)) != SIZE_MAX) return end;
    if (prefixable && (end = scan.lettersUpperFirst(afterPrefix)) != SIZE_MAX) return end;
    if ((end = scan.lettersUpperFirst(start)) != SIZE_MAX) return end;
  }

  // 3: one to three numbers.
  if (k0 & kNumber) {
    size_t p = start + length0;
    size_t length;
    for (int taken = 1; taken < 3 && p < n && (scan.at(p, length) & kNumber); ++taken) p += length;
    return p;
  }

  // 4: an optional space, characters that are neither white space, letters
  // nor numbers, then any CR, LF or "/".
  constexpr uint8_t kNotOther = kSpace | kLetter | kNumber;
  size_t p = start;
  if (text[p] == u' ' && p + 1 < n && !(scan.at(p + 1) & kNotOther)) ++p;
  if (!(scan.at(p) & kNotOther)) {
    size_t length;
    while (p < n && !(scan.at(p, length) & kNotOther)) p += length;
    while (p < n && (text[p] == u'\r' || text[p] == u'\n' || text[p] == u'/')) ++p;
    return p;
  }

  // 5 to 7: white space (every white-space character is one code unit).
  size_t end = start;
  size_t lastNewlineEnd = SIZE_MAX;
  while (end < n && (scan.bmp[text[end]] & kSpace)) {
    if (text[end] == u'\r' || text[end] == u'\n') lastNewlineEnd = end + 1;
    ++end;
  }
  if (end == start) return start + length0;  // unreachable: every character is one of the above
  if (lastNewlineEnd != SIZE_MAX) return lastNewlineEnd;  // 5
  if (end == n || end - start == 1) return end;            // 6 at the end of the text, else 7
  return end - 1;                                          // 6: leave the last one to the next piece
}

}  // namespace tarvela::tokens
