// Byte-pair merging: the number of o200k_base tokens of one piece.
//
// A piece is encoded as UTF-8 (a lone surrogate becomes the bytes of U+FFFD,
// as a JavaScript TextEncoder writes it). If the whole byte sequence is a
// token it counts 1; otherwise merging starts from single bytes and
// repeatedly joins the adjacent pair whose joined bytes have the lowest rank
// (the leftmost on equal ranks) until no adjacent pair is a token; the parts
// left are the tokens. Short pieces use a linear scan per merge, longer ones
// a heap over a linked list (O(n log n)); pieces of kLongPiece bytes and more
// are counted by LongPieceCounter (long_piece.h) in one linear walk, with the
// same result.
//
// Thread-safety: a PieceEncoder holds scratch buffers and belongs to one
// thread; the rank table and the long-piece tables it reads are shared and
// read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "reduce/tokens/long_piece.h"
#include "reduce/tokens/rank_table.h"

namespace tarvela::tokens {

class PieceEncoder {
 public:
  // May throw Failure when the compiled-in rank table is broken.
  PieceEncoder() : table_(RankTable::instance()) {}

  // Tokens of one piece (any UTF-16 text; the empty text counts 0).
  size_t countPiece(std::u16string_view piece);

  // Tokens of a UTF-8 byte sequence, by merging (no whole-sequence shortcut
  // beyond what merging itself gives).
  size_t countBytes(const uint8_t* bytes, size_t length);

  // The same count by joining pairs alone, whatever the length: what the
  // walk over long pieces is compared with.
  size_t countByJoiningPairs(const uint8_t* bytes, size_t length);

 private:
  size_t mergeShort(const uint8_t* bytes, size_t length);
  size_t mergeLong(const uint8_t* bytes, size_t length);
  uint32_t pairRank(const uint8_t* bytes, uint32_t begin, uint32_t end) const noexcept {
    return end - begin > RankTable::kMaxLength ? RankTable::kNoRank : table_.rank(bytes + begin, end - begin);
  }

  struct Candidate {
    uint32_t rank, left, middle, right;
  };

  const RankTable& table_;
  LongPieceCounter longPieces_;
  std::vector<uint8_t> utf8_;
  std::vector<uint32_t> starts_;
  std::vector<uint32_t> ranks_;
  std::vector<uint32_t> ends_;
  std::vector<uint32_t> previous_;
  std::vector<Candidate> heap_;
};

}  // namespace tarvela::tokens
