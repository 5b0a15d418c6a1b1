/*
 * Normalises a code with compact, then tests its shape and checksum in one shared step. The two
 * public validators differ only in the length rule they apply afterwards: one looks the country up
 * in the table, the other knows just the Italian length.
 */
#include "detect/validators/iban_check.h"

#include <string>

#include "core/unicode.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

struct CountryLength {
  char a, b;
  int length;
};

// Codes are stored in upper case and compared exactly, so ibanLength finds nothing for "it". The
// order of the entries does not matter, because the search is linear.
constexpr CountryLength kLengths[] = {
    {'A', 'L', 28}, {'A', 'D', 24}, {'A', 'T', 20}, {'A', 'Z', 28}, {'B', 'H', 22}, {'B', 'E', 16}, {'B', 'A', 20},
    {'B', 'R', 29}, {'B', 'G', 22}, {'C', 'R', 22}, {'H', 'R', 21}, {'C', 'Y', 28}, {'C', 'Z', 24}, {'D', 'K', 18},
    {'D', 'O', 28}, {'E', 'E', 20}, {'F', 'O', 18}, {'F', 'I', 18}, {'F', 'R', 27}, {'G', 'E', 22}, {'D', 'E', 22},
    {'G', 'I', 23}, {'G', 'R', 27}, {'G', 'L', 18}, {'G', 'T', 28}, {'H', 'U', 28}, {'I', 'S', 26}, {'I', 'E', 22},
    {'I', 'L', 23}, {'I', 'T', 27}, {'J', 'O', 30}, {'K', 'Z', 20}, {'X', 'K', 20}, {'K', 'W', 30}, {'L', 'V', 21},
    {'L', 'B', 28}, {'L', 'I', 21}, {'L', 'T', 20}, {'L', 'U', 20}, {'M', 'T', 31}, {'M', 'R', 27}, {'M', 'U', 30},
    {'M', 'D', 24}, {'M', 'C', 27}, {'M', 'E', 22}, {'N', 'L', 18}, {'M', 'K', 19}, {'N', 'O', 15}, {'P', 'K', 24},
    {'P', 'S', 29}, {'P', 'L', 28}, {'P', 'T', 25}, {'Q', 'A', 29}, {'R', 'O', 24}, {'S', 'M', 27}, {'S', 'A', 24},
    {'R', 'S', 22}, {'S', 'K', 24}, {'S', 'I', 19}, {'E', 'S', 24}, {'S', 'E', 24}, {'C', 'H', 21}, {'T', 'N', 24},
    {'T', 'R', 26}, {'A', 'E', 23}, {'G', 'B', 22}, {'V', 'A', 22}, {'U', 'A', 29},
};
// Adding or removing a country must change this count as well.
static_assert(sizeof(kLengths) / sizeof(kLengths[0]) == 68);

bool isUpper(char16_t c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

// White space removed, upper-cased; empty when a character cannot belong to an IBAN.
std::u16string compact(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (isSpaceChar(c)) continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 'a' + 'A');
    if (c == u'\u0131') c = 'I';  // dotless i upper-cases to I
    if (c == u'\u017F') c = 'S';  // long s upper-cases to S
    // The empty result needs no separate test in the callers: shapeAndChecksum refuses it by its
    // length.
    if (!isUpper(c) && !isDigit(c)) return {};
    out += c;
  }
  return out;
}

// Shape and MOD 97-10 of a compact upper-case code.
bool shapeAndChecksum(const std::u16string& c) {
  if (c.size() < 15 || c.size() > 34) return false;
  if (!isUpper(c[0]) || !isUpper(c[1]) || !isDigit(c[2]) || !isDigit(c[3])) return false;
  int rest = 0;
  // Keeps only the remainder, since the whole number would not fit an integer type. A letter
  // stands for two decimal digits, hence the factor 100: "A" appends 10 and "Z" appends 35. With
  // rest at most 96, the largest intermediate value is 96 * 100 + 35 = 9635.
  auto feed = [&rest](char16_t ch) {
    if (isDigit(ch)) {
      rest = (rest * 10 + (ch - '0')) % 97;
    } else {
      int v = ch - 'A' + 10;
      rest = (rest * 100 + v) % 97;
    }
  };
  // The country and check digits are fed last, which performs the rearrangement without building a
  // new string.
  for (size_t i = 4; i < c.size(); ++i) feed(c[i]);
  for (size_t i = 0; i < 4; ++i) feed(c[i]);
  return rest == 1;
}

}  // namespace

std::optional<int> ibanLength(std::u16string_view country) noexcept {
  if (country.size() != 2) return std::nullopt;
  for (const auto& e : kLengths) {
    if (country[0] == e.a && country[1] == e.b) return e.length;
  }
  return std::nullopt;
}

bool isValidIban(std::u16string_view text) noexcept {
  std::u16string c = compact(text);
  if (!shapeAndChecksum(c)) return false;
  auto length = ibanLength(std::u16string_view(c).substr(0, 2));
  // A country without a table entry passes on shape and checksum alone.
  return !length || static_cast<size_t>(*length) == c.size();
}

bool isValidIbanBaseline(std::u16string_view text) noexcept {
  std::u16string c = compact(text);
  if (!shapeAndChecksum(c)) return false;
  // A 24-character "DE" code with a correct checksum passes here but fails isValidIban, whose
  // table says 22.
  return !(c[0] == 'I' && c[1] == 'T') || c.size() == 27;
}

}  // namespace tarvela::detect
