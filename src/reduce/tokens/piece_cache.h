// PieceCache: a bounded memory of piece counts.
//
// Holds at most `capacity` pieces of at most `maxPieceLength` code units with
// their token counts. Nothing is ever evicted: once full, insert() does
// nothing and new pieces are counted every time. The table starts small and
// grows with its contents.
//
// Thread-safety: none; a cache belongs to one counter or one count.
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
  PieceCache(size_t capacity, size_t maxPieceLength);

  std::optional<uint32_t> find(std::u16string_view piece) const noexcept;
  // Stores a piece not yet present when there is room and it is short enough.
  void insert(std::u16string_view piece, uint32_t count);
  size_t size() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    uint32_t offset;  // into text_
    uint32_t length;
    uint32_t count;
    uint32_t hash;  // high half of the piece's hash
  };
  void grow();

  size_t capacity_;
  size_t maxPieceLength_;
  size_t mask_;                  // slots_.size() - 1; slots are at most half full
  std::vector<uint32_t> slots_;  // entry index + 1, 0 = empty
  std::vector<Entry> entries_;
  std::u16string text_;  // the stored pieces, back to back
};

}  // namespace tarvela::tokens
