// PieceCache: the bounded memory of piece counts behind a TokenCounter.
//
// Holds at most kCapacity pieces of at most kMaxPieceLength code units with
// their token counts. Nothing is ever evicted: once full, insert() does
// nothing and new pieces are counted every time.
//
// Thread-safety: none; a cache belongs to one counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::tokens {

class PieceCache {
 public:
  static constexpr size_t kCapacity = 16384;
  static constexpr size_t kMaxPieceLength = 256;

  PieceCache();

  std::optional<uint32_t> find(std::u16string_view piece) const noexcept;
  // Stores a piece not yet present when there is room and it is short enough.
  void insert(std::u16string_view piece, uint32_t count);
  size_t size() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    uint32_t offset;  // into text_
    uint32_t length;
    uint32_t count;
    uint32_t hash;
  };
  static constexpr size_t kSlots = kCapacity * 2;  // power of two, at most half full

  std::vector<uint32_t> slots_;  // entry index + 1, 0 = empty
  std::vector<Entry> entries_;
  std::u16string text_;  // the stored pieces, back to back
};

}  // namespace tarvela::tokens
