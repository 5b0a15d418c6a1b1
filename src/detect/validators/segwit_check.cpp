/*
 * Maps the address to 5-bit values behind the expanded prefix, verifies the checksum over all of
 * them, then measures the witness program and checks its padding. The bytes of the program are
 * only counted, not kept.
 */
#include "detect/validators/segwit_check.h"

#include <cstdint>
#include <vector>

namespace tarvela::detect {
namespace {

constexpr char kAlphabet[] = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr uint32_t kBech32 = 1;
constexpr uint32_t kBech32m = 0x2bc830a3;

int valueOf(char16_t c) {
  for (int i = 0; i < 32; ++i) {
    if (kAlphabet[i] == c) return i;
  }
  return -1;
}

// Keeps a 30-bit remainder; the five bits shifted out at the top select which generators are XORed
// in.
uint32_t polymod(const std::vector<uint8_t>& values) {
  constexpr uint32_t kGen[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
  uint32_t chk = 1;
  for (uint8_t v : values) {
    uint32_t top = chk >> 25;
    chk = ((chk & 0x1ffffff) << 5) ^ v;
    for (int i = 0; i < 5; ++i) {
      if ((top >> i) & 1) chk ^= kGen[i];
    }
  }
  return chk;
}

}  // namespace

bool isValidSegwitAddress(std::u16string_view text) noexcept {
  if (text.size() > 90) return false;
  bool hasLower = false, hasUpper = false;
  for (char16_t c : text) {
    if (c >= 'a' && c <= 'z') hasLower = true;
    if (c >= 'A' && c <= 'Z') hasUpper = true;
  }
  if (hasLower && hasUpper) return false;
  auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : c; };
  if (text.size() < 3 || lower(text[0]) != 'b' || lower(text[1]) != 'c' || text[2] != '1') return false;
  // High bits, a zero, then low five bits: "b" is 0x62, giving 3 and 2, and "c" is 0x63, giving 3
  // and 3.
  std::vector<uint8_t> values = {3, 3, 0, 2, 3};  // the expanded prefix "bc"
  for (size_t i = 3; i < text.size(); ++i) {
    int v = valueOf(lower(text[i]));
    if (v < 0) return false;
    values.push_back(static_cast<uint8_t>(v));
  }
  size_t count = values.size() - 5;
  // One version and six checksum values are the minimum; this also keeps the loop bound below from
  // underflowing.
  if (count < 7) return false;
  uint8_t version = values[5];
  if (version > 16) return false;
  if (polymod(values) != (version == 0 ? kBech32 : kBech32m)) return false;
  // Regroup the program (between the version and the checksum) from 5 to 8 bits.
  uint32_t acc = 0;
  int bits = 0;
  size_t bytes = 0;
  for (size_t i = 6; i < values.size() - 6; ++i) {
    acc = (acc << 5) | values[i];
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      ++bytes;
    }
  }
  // 32 bytes take 52 values, or 260 bits, leaving 4 padding bits. Five or more would be a whole
  // superfluous value. Older bits shifted out of acc do no harm, since only the lowest ones are
  // tested.
  if (bits >= 5 || (acc & ((1u << bits) - 1)) != 0) return false;
  if (bytes < 2 || bytes > 40) return false;
  return version != 0 || bytes == 20 || bytes == 32;
}

}  // namespace tarvela::detect
