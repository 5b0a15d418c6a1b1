// hashUnits: a fast 64-bit hash of UTF-16 code units, read eight bytes at a
// time, for in-memory tables (token piece caches, line-form tables). Not for
// storage or security: values may change between versions.
//
// Thread-safety: pure function.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvela {

inline uint64_t hashUnits(std::u16string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size() * 2;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xFF51AFD7ED558CCDull);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9FB21C651E98DF25ull;
    h ^= h >> 32;
  }
  if (i < n) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, n - i);
    h = (h ^ w) * 0x9FB21C651E98DF25ull;
    h ^= h >> 32;
  }
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

}  // namespace tarvela
