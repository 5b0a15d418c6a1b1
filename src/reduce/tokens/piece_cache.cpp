#include "reduce/tokens/piece_cache.h"

#include <cstring>

namespace tarvela::tokens {

namespace {

constexpr size_t kInitialSlots = 1024;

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

PieceCache::PieceCache(size_t capacity, size_t maxPieceLength)
    : capacity_(capacity), maxPieceLength_(maxPieceLength), mask_(kInitialSlots - 1), slots_(kInitialSlots, 0) {}

std::optional<uint32_t> PieceCache::find(std::u16string_view piece) const noexcept {
  const uint64_t h = pieceHash(piece);
  const auto tag = static_cast<uint32_t>(h >> 32);
  for (size_t i = h & mask_;; i = (i + 1) & mask_) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return std::nullopt;
    const Entry& e = entries_[slot - 1];
    if (e.hash == tag && e.length == piece.size() &&
        std::memcmp(text_.data() + e.offset, piece.data(), piece.size() * 2) == 0) {
      return e.count;
    }
  }
}

void PieceCache::insert(std::u16string_view piece, uint32_t count) {
  if (entries_.size() >= capacity_ || piece.size() > maxPieceLength_ || find(piece)) return;
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const uint64_t h = pieceHash(piece);
  size_t i = h & mask_;
  while (slots_[i] != 0) i = (i + 1) & mask_;
  entries_.push_back({static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(piece.size()), count,
                      static_cast<uint32_t>(h >> 32)});
  text_.append(piece);
  slots_[i] = static_cast<uint32_t>(entries_.size());
}

void PieceCache::grow() {
  slots_.assign(slots_.size() * 2, 0);
  mask_ = slots_.size() - 1;
  for (size_t e = 0; e < entries_.size(); ++e) {
    const Entry& entry = entries_[e];
    size_t i = pieceHash(std::u16string_view(text_).substr(entry.offset, entry.length)) & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = static_cast<uint32_t>(e + 1);
  }
}

}  // namespace tarvela::tokens
