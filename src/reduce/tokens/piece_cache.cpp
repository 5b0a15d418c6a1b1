#include "reduce/tokens/piece_cache.h"

#include <cstring>

namespace tarvela::tokens {

namespace {

uint64_t pieceHash(std::u16string_view piece) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const size_t n = piece.size() * 2;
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

}  // namespace

PieceCache::PieceCache() : slots_(kSlots, 0) {}

std::optional<uint32_t> PieceCache::find(std::u16string_view piece) const noexcept {
  const uint64_t h = pieceHash(piece);
  for (size_t i = h & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return std::nullopt;
    const Entry& e = entries_[slot - 1];
    if (e.hash == static_cast<uint32_t>(h >> 32) && e.length == piece.size() &&
        std::u16string_view(text_).substr(e.offset, e.length) == piece) {
      return e.count;
    }
  }
}

void PieceCache::insert(std::u16string_view piece, uint32_t count) {
  if (entries_.size() >= kCapacity || piece.size() > kMaxPieceLength) return;
  const uint64_t h = pieceHash(piece);
  size_t i = h & (kSlots - 1);
  for (; slots_[i] != 0; i = (i + 1) & (kSlots - 1)) {
    const Entry& e = entries_[slots_[i] - 1];
    if (e.length == piece.size() && std::u16string_view(text_).substr(e.offset, e.length) == piece) return;
  }
  entries_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(piece.size()), count,
                      static_cast<uint32_t>(h >> 32)});
  text_.append(piece);
  slots_[i] = static_cast<uint32_t>(entries_.size());
}

}  // namespace tarvela::tokens
