// Byte-pair merging of long pieces, in one walk from left to right.
//
// Merging a piece by joining its lowest-ranked pair again and again
// (byte_pair.h) keeps a candidate per byte in a heap: a piece of millions of
// bytes (a word without spaces, a run of line feeds) costs seconds and
// hundreds of megabytes. LongPieceCounter finds the same tokens in a single
// walk, in time and memory linear in the piece. It rests on a property of the
// merging, whatever the rank table:
//
//   Tokens a and b are compatible when merging the bytes of a followed by
//   those of b gives a and b. A sequence of tokens, each of which is what its
//   own bytes merge into, and every two neighbours of which are compatible,
//   is exactly what merging its bytes gives. So the merged text is the only
//   such sequence, and the merged form of any prefix that ends between two of
//   its tokens is the sequence up to there.
//
// The walk tries at each position the longest token that starts there, then
// shorter ones, and takes the first that is compatible with the token before
// it; when none is, it steps back one token. The tokens before a position are
// always the same (those of the merged prefix), so a position that was left
// that way is a dead end for good: it is marked and never entered again, and
// each position is entered at most once. Whether two tokens are compatible is
// read from the joins of their own merging (compatible() in the source).
//
// Thread-safety: a counter keeps recent answers and belongs to one thread;
// the tables it reads (each token's own joins and a trie of the tokens) are
// built once per process, on first use, and are read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvela::tokens {

// Pieces of at least this many bytes are counted by LongPieceCounter; below
// it merging with a heap costs less than building the walk's tables.
inline constexpr size_t kLongPiece = 64 * 1024;

class LongPieceCounter {
 public:
  // Tokens of a UTF-8 byte sequence, as merging counts them. nullopt only if
  // the walk finds no way through, which the property above rules out (the
  // caller then merges). May throw Failure when the compiled-in rank table is
  // broken.
  std::optional<size_t> count(const uint8_t* bytes, size_t length);

 private:
  struct Verdict {
    uint32_t left = UINT32_MAX;
    uint32_t right = UINT32_MAX;
    bool compatible = false;
  };
  bool compatible(uint32_t left, uint32_t right);

  std::vector<Verdict> verdicts_;  // recent compatibility answers, by a hash of the pair
};

}  // namespace tarvela::tokens
