/*
 * Validates the address shape while building a lower-case copy, then compares the case of each
 * letter with the hash of that copy.
 */
#include "detect/validators/eip55_check.h"

#include <string>

#include "detect/validators/keccak256.h"

namespace tarvela::detect {

bool isValidEip55Address(std::u16string_view text) noexcept {
  if (text.size() != 42 || text[0] != '0' || text[1] != 'x') return false;
  bool hasLower = false, hasUpper = false;
  std::string lower;
  lower.reserve(40);
  for (size_t i = 2; i < 42; ++i) {
    char16_t c = text[i];
    if (c >= '0' && c <= '9') {
      lower += static_cast<char>(c);
    } else if (c >= 'a' && c <= 'f') {
      hasLower = true;
      lower += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'F') {
      hasUpper = true;
      lower += static_cast<char>(c - 'A' + 'a');
    } else {
      return false;
    }
  }
  if (!hasLower || !hasUpper) return true;
  // The hash covers the 40 ASCII characters without "0x", not the 20 bytes they encode.
  auto hash = keccak256(lower);
  for (size_t i = 0; i < 40; ++i) {
    char16_t c = text[i + 2];
    if (c >= '0' && c <= '9') continue;
    // Each hash byte serves two characters, high nibble first: i = 5 reads the low nibble of
    // hash[2].
    int nibble = (i % 2 == 0) ? hash[i / 2] >> 4 : hash[i / 2] & 0x0F;
    bool upper = c >= 'A' && c <= 'F';
    if (upper != (nibble >= 8)) return false;
  }
  return true;
}

}  // namespace tarvela::detect
