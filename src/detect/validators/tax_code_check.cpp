/*
 * Upper-cases a code, matches it position by position against the tax-code structure, and compares
 * its last character with a computed check letter. hasTaxCodeStructure stops after the structure;
 * isValidTaxCode goes on to the check letter.
 */
#include "detect/validators/tax_code_check.h"

#include <string>

#include "core/unicode.h"

namespace tarvela::detect {
namespace {

bool isUpperLetter(char16_t c) { return c >= 'A' && c <= 'Z'; }
bool isDigitPosition(char16_t c) {
  return (c >= '0' && c <= '9') || c == 'L' || c == 'M' || c == 'N' || c == 'P' || c == 'Q' || c == 'R' ||
         c == 'S' || c == 'T' || c == 'U' || c == 'V';
}
bool isMonthLetter(char16_t c) {
  return c == 'A' || c == 'B' || c == 'C' || c == 'D' || c == 'E' || c == 'H' || c == 'L' || c == 'M' ||
         c == 'P' || c == 'R' || c == 'S' || c == 'T';
}

// Upper-cases ASCII directly; anything else goes through the full mapping
// (so that, as everywhere, "ı" counts as "I").
std::u16string upper(std::u16string_view code) {
  for (char16_t c : code) {
    if (c >= 0x80) {
      try {
        return unicode::toUpper(code);
      } catch (...) {
        // The empty string makes a failed mapping end as an invalid code, because structured
        // requires 16 characters.
        return {};
      }
    }
  }
  std::u16string out(code);
  for (char16_t& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 'a' + 'A');
  }
  return out;
}

bool structured(std::u16string_view c) {
  // Must come first, as the indexing below relies on the length.
  if (c.size() != 16) return false;
  for (int i = 0; i < 6; ++i) {
    if (!isUpperLetter(c[i])) return false;
  }
  return isDigitPosition(c[6]) && isDigitPosition(c[7]) && isMonthLetter(c[8]) && isDigitPosition(c[9]) &&
         isDigitPosition(c[10]) && isUpperLetter(c[11]) && isDigitPosition(c[12]) && isDigitPosition(c[13]) &&
         isDigitPosition(c[14]) && isUpperLetter(c[15]);
}

constexpr int kOddDigits[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int kOddLetters[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Digits sort before letters, so one comparison picks the table. Both functions need a digit or an
// upper-case letter, which taxCodeCheckLetter verifies before calling them.
int oddValue(char16_t c) { return c <= '9' ? kOddDigits[c - '0'] : kOddLetters[c - 'A']; }
int evenValue(char16_t c) { return c <= '9' ? c - '0' : c - 'A'; }

}  // namespace

// Reads only the first 15 characters, so isValidTaxCode can pass the full code.
std::optional<char16_t> taxCodeCheckLetter(std::u16string_view c) noexcept {
  if (c.size() < 15) return std::nullopt;
  int sum = 0;
  for (size_t i = 0; i < 15; ++i) {
    char16_t ch = c[i];
    if (!((ch >= '0' && ch <= '9') || isUpperLetter(ch))) return std::nullopt;
    // Odd and even count positions from 1, so index 0 uses the odd table. A homonym letter
    // contributes its own letter value and is not turned back into a digit.
    sum += (i % 2 == 0) ? oddValue(ch) : evenValue(ch);
  }
  // A sum of 122 leaves 18, which gives "S".
  return static_cast<char16_t>('A' + sum % 26);
}

bool hasTaxCodeStructure(std::u16string_view code) noexcept { return structured(upper(code)); }

bool isValidTaxCode(std::u16string_view code) noexcept {
  std::u16string c = upper(code);
  if (!structured(c)) return false;
  auto check = taxCodeCheckLetter(c);
  return check && *check == c[15];
}

}  // namespace tarvela::detect
