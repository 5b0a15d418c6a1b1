/*
 * Computes the hash as a sponge over 25 lanes of 64 bits. Each 136-byte block is XORed into the
 * first 17 lanes and mixed by keccakF; the padded rest forms the last block, and the digest is
 * read from the first four lanes.
 */
#include "detect/validators/keccak256.h"

namespace tarvela::detect {
namespace {

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};
constexpr int kRotations[24] = {1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 2, 14, 27, 41, 56, 8, 25, 43, 62, 18, 39, 61, 20, 44};
constexpr int kLanes[24] = {10, 7, 11, 17, 18, 3, 5, 16, 8, 21, 24, 4, 15, 23, 19, 13, 12, 2, 20, 14, 22, 9, 6, 1};

// n must be 1 to 63, because a shift by 64 is undefined; the rotations used here run from 1 to 62.
uint64_t rotl(uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

void keccakF(uint64_t st[25]) {
  for (uint64_t rc : kRoundConstants) {
    uint64_t bc[5];
    // Lane (x, y) is st[x + 5 * y], so bc[i] is the parity of column i.
    for (int i = 0; i < 5; ++i) bc[i] = st[i] ^ st[i + 5] ^ st[i + 10] ^ st[i + 15] ^ st[i + 20];
    for (int i = 0; i < 5; ++i) {
      uint64_t t = bc[(i + 4) % 5] ^ rotl(bc[(i + 1) % 5], 1);
      for (int j = 0; j < 25; j += 5) st[j + i] ^= t;
    }
    // Rotates and moves the lanes in place along one cycle, with t carrying the displaced lane:
    // lane 1 goes to 10 rotated by 1, the old lane 10 to 7 rotated by 3. Lane 0 stays put.
    uint64_t t = st[1];
    for (int i = 0; i < 24; ++i) {
      int j = kLanes[i];
      uint64_t next = st[j];
      st[j] = rotl(t, kRotations[i]);
      t = next;
    }
    for (int j = 0; j < 25; j += 5) {
      // The row is copied first because each new lane needs the old values of its neighbours.
      for (int i = 0; i < 5; ++i) bc[i] = st[j + i];
      for (int i = 0; i < 5; ++i) st[j + i] ^= (~bc[(i + 1) % 5]) & bc[(i + 2) % 5];
    }
    st[0] ^= rc;
  }
}

}  // namespace

std::array<uint8_t, 32> keccak256(std::string_view bytes) noexcept {
  constexpr size_t kRate = 136;
  uint64_t st[25] = {};
  auto absorb = [&st](const uint8_t* block) {
    for (size_t i = 0; i < kRate / 8; ++i) {
      uint64_t lane = 0;
      // Assembles lanes in little-endian order whatever the byte order of the host.
      for (int b = 0; b < 8; ++b) lane |= static_cast<uint64_t>(block[8 * i + b]) << (8 * b);
      st[i] ^= lane;
    }
    keccakF(st);
  };
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  while (n >= kRate) {
    absorb(data);
    data += kRate;
    n -= kRate;
  }
  uint8_t last[kRate] = {};
  for (size_t i = 0; i < n; ++i) last[i] = data[i];
  // n is below 136 here, and 0 after a message of whole blocks, which still gets a padding block.
  // With n == 135 both marks fall into one byte, giving 0x81, so they are XORed and not assigned.
  last[n] ^= 0x01;
  last[kRate - 1] ^= 0x80;
  absorb(last);
  std::array<uint8_t, 32> out{};
  for (size_t i = 0; i < 32; ++i) out[i] = static_cast<uint8_t>(st[i / 8] >> (8 * (i % 8)));
  return out;
}

}  // namespace tarvela::detect
