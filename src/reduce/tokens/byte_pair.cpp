#include "reduce/tokens/byte_pair.h"

#include <algorithm>

namespace tarvela::tokens {

namespace {

constexpr uint32_t kNone = RankTable::kNoRank;
// Up to this many bytes a linear scan per merge beats the heap.
constexpr size_t kShortPiece = 48;

// Bytes of the UTF-8 form of `text` (a lone surrogate as U+FFFD).
size_t utf8Length(std::u16string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      n += 1;
    } else if (c < 0x800) {
      n += 2;
    } else if (c <= 0xDBFF && c >= 0xD800 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      n += 4;
      ++i;
    } else {
      n += 3;
    }
  }
  return n;
}

// UTF-16 to UTF-8 into `out`; a lone surrogate is written as U+FFFD.
// REQUIRES: `room` is at least the length of the UTF-8 form.
void encodeUtf8(std::u16string_view text, std::vector<uint8_t>& out, size_t room) {
  out.resize(room);
  uint8_t* o = out.data();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      *o++ = static_cast<uint8_t>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        *o++ = static_cast<uint8_t>(0xF0 | (c >> 18));
        *o++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        continue;
      }
      c = 0xFFFD;
    }
    if (c < 0x800) {
      *o++ = static_cast<uint8_t>(0xC0 | (c >> 6));
    } else {
      *o++ = static_cast<uint8_t>(0xE0 | (c >> 12));
      *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
  }
  out.resize(static_cast<size_t>(o - out.data()));
}

}  // namespace

size_t PieceEncoder::countPiece(std::u16string_view piece) {
  if (piece.size() < kLongPiece / 3) {
    encodeUtf8(piece, utf8_, piece.size() * 3);
    return countBytes(utf8_.data(), utf8_.size());
  }
  // A long piece gets a buffer of its own, freed once it is counted: a
  // thread that met one huge word does not keep its size.
  std::vector<uint8_t> utf8;
  encodeUtf8(piece, utf8, utf8Length(piece));
  return countBytes(utf8.data(), utf8.size());
}

size_t PieceEncoder::countBytes(const uint8_t* bytes, size_t length) {
  if (length >= kLongPiece) {
    if (const auto count = longPieces_.count(bytes, length)) return *count;
  }
  return countByJoiningPairs(bytes, length);
}

size_t PieceEncoder::countByJoiningPairs(const uint8_t* bytes, size_t length) {
  if (length <= 1) return length;
  if (length <= RankTable::kMaxLength && table_.rank(bytes, length) != kNone) return 1;
  return length <= kShortPiece ? mergeShort(bytes, length) : mergeLong(bytes, length);
}

// ranks_[k] is the rank of parts k and k+1 joined.
size_t PieceEncoder::mergeShort(const uint8_t* bytes, size_t length) {
  const auto n = static_cast<uint32_t>(length);
  starts_.resize(n + 1);
  ranks_.resize(n);
  for (uint32_t k = 0; k <= n; ++k) starts_[k] = k;
  for (uint32_t k = 0; k + 1 < n; ++k) ranks_[k] = pairRank(bytes, k, k + 2);
  uint32_t parts = n;
  uint32_t* start = starts_.data();
  uint32_t* rank = ranks_.data();
  while (parts > 1) {
    uint32_t best = kNone;
    uint32_t at = 0;
    for (uint32_t k = 0; k + 1 < parts; ++k) {
      if (rank[k] < best) {
        best = rank[k];
        at = k;
      }
    }
    if (best == kNone) break;
    // Join parts at and at+1: drop the boundary start[at+1].
    std::copy(start + at + 2, start + parts + 1, start + at + 1);
    std::copy(rank + at + 2, rank + parts, rank + at + 1);
    --parts;
    rank[at] = at + 1 < parts ? pairRank(bytes, start[at], start[at + 2]) : kNone;
    if (at > 0) rank[at - 1] = pairRank(bytes, start[at - 1], start[at + 1]);
  }
  return parts;
}

// Parts are identified by their first byte: ends_[s] is the end of the part
// starting at s (0 once it has been joined into its left neighbour) and
// previous_[s] the start of the part before it. A candidate joins the parts
// [left, middle) and [middle, right); it is stale when either part has
// changed since it was pushed.
size_t PieceEncoder::mergeLong(const uint8_t* bytes, size_t length) {
  const auto n = static_cast<uint32_t>(length);
  ends_.resize(n);
  previous_.resize(n);
  heap_.clear();
  // Heap order: lowest rank first, then leftmost.
  const auto later = [](const Candidate& a, const Candidate& b) {
    return a.rank != b.rank ? a.rank > b.rank : a.left > b.left;
  };
  for (uint32_t s = 0; s < n; ++s) {
    ends_[s] = s + 1;
    previous_[s] = s - 1;  // wraps for s = 0: never read
    if (s + 1 < n) {
      const uint32_t r = pairRank(bytes, s, s + 2);
      if (r != kNone) heap_.push_back({r, s, s + 1, s + 2});
    }
  }
  std::make_heap(heap_.begin(), heap_.end(), later);
  size_t parts = n;
  auto push = [&](uint32_t left, uint32_t middle, uint32_t right) {
    const uint32_t r = pairRank(bytes, left, right);
    if (r == kNone) return;
    heap_.push_back({r, left, middle, right});
    std::push_heap(heap_.begin(), heap_.end(), later);
  };
  while (!heap_.empty()) {
    const Candidate c = heap_.front();
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();
    if (ends_[c.left] != c.middle || ends_[c.middle] != c.right) continue;
    ends_[c.left] = c.right;
    ends_[c.middle] = 0;
    if (c.right < n) previous_[c.right] = c.left;
    --parts;
    if (c.left > 0) push(previous_[c.left], c.left, c.right);
    if (c.right < n) push(c.left, c.right, ends_[c.right]);
  }
  return parts;
}

}  // namespace tarvela::tokens
