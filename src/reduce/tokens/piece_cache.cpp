/*
 * Looks pieces up by open addressing with linear probing: the low hash bits pick the first slot,
 * and the high half screens entries before their text is compared. A lookup stops at the first
 * empty slot, which holds because entries are not removed.
 */
#include "reduce/tokens/piece_cache.h"

#include <cstring>

#include "core/unit_hash.h"

namespace tarvela::tokens {

namespace {

// A power of two, as mask_ requires; doubling keeps it one.
constexpr size_t kInitialSlots = 1024;

}  // namespace

PieceCache::PieceCache(size_t capacity, size_t maxPieceLength)
    : capacity_(capacity), maxPieceLength_(maxPieceLength), mask_(kInitialSlots - 1), slots_(kInitialSlots, 0) {}

std::optional<uint32_t> PieceCache::find(std::u16string_view piece) const noexcept {
  const uint64_t h = hashUnits(piece);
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
  // Must precede the probe, which uses mask_. The 513th entry takes 1024 slots to 2048.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const uint64_t h = hashUnits(piece);
  size_t i = h & mask_;
  while (slots_[i] != 0) i = (i + 1) & mask_;
  // Reads the offset before the append below moves the end of text_.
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
    // Hashes the text again: the entry lacks the low half that picks the slot.
    size_t i = hashUnits(std::u16string_view(text_).substr(entry.offset, entry.length)) & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = static_cast<uint32_t>(e + 1);
  }
}

}  // namespace tarvela::tokens
