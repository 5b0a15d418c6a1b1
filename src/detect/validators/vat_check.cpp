/*
 * Strips an optional country prefix, then checks the digits and their Luhn sum.
 */
#include "detect/validators/vat_check.h"

namespace tarvela::detect {

bool isValidVatNumber(std::u16string_view n) noexcept {
  if (n.size() >= 2 && (n[0] == 'I' || n[0] == 'i') && (n[1] == 'T' || n[1] == 't')) n.remove_prefix(2);
  if (n.size() != 11) return false;
  bool allZero = true;
  for (char16_t c : n) {
    if (c < '0' || c > '9') return false;
    if (c != '0') allZero = false;
  }
  // Eleven zeros would otherwise pass, as their sum gives check digit 0.
  if (allZero) return false;
  int sum = 0;
  for (size_t i = 0; i < 10; ++i) {
    int d = n[i] - '0';
    if (i % 2 == 1) {
      d *= 2;
      // Equals adding the two digits: 7 doubles to 14, giving 5.
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  // The outer modulo turns 10 into 0.
  return (10 - sum % 10) % 10 == n[10] - '0';
}

}  // namespace tarvela::detect
