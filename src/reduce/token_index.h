// Counting long texts in parts. The independent cuts of a text (see
// isIndependentCut in tokens/tokenizer.h) split its count into the counts of
// the stretches between them; the two functions below find such cuts near a
// place, and TokenIndex gives the count of any slice of one long text, and of
// a prefix followed by a slice, after a single counting pass over it.
//
// The pass records, every kilobyte or so of text, the count before an
// independent cut: a place, such as a space after a word, where the count of
// the text splits into the counts of its two halves. A slice is then counted
// as the stretch between its first and last recorded cut, read from the
// record, plus its two edges (at most a few thousand units) counted directly.
// The record stays a few hundred kilobytes even for a text of millions of
// characters. The results are exactly what countTokens returns for the same
// texts ("openai" family); only the work differs.
//
// Thread-safety: an index belongs to one thread (it counts with one counter).
// The indexed text must outlive the index and stay unchanged.
// Errors: the constructor throws Failure when the text holds a special token
// (before any piece is reported); later counts of slices (and of prefixes
// without one) do not throw.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "reduce/tokens/tokenizer.h"

namespace tarvela::reduce {

// The last independent cut of `text` at or before `pos` that is not below
// `floor`, or `floor` when there is none; the first at or after `pos` that
// is below `ceiling`, or `ceiling`. Bounding the scan keeps callers that look
// for cuts around many places linear even in a text without any.
size_t independentCutBefore(std::u16string_view text, size_t pos, size_t floor) noexcept;
size_t independentCutAfter(std::u16string_view text, size_t pos, size_t ceiling) noexcept;

class TokenIndex {
 public:
  // Called for every piece of the text in order with the piece's end offset
  // and the count of the text up to that end; callers that need the counts
  // at other places of the text (splitting reads segment counts this way)
  // follow the pass instead of counting again. It may count with the same
  // counter, and may throw to stop the pass.
  using PieceVisitor = std::function<void(size_t end, int64_t countThrough)>;

  // Counts `text` once.
  TokenIndex(std::u16string_view text, TokenCounter& counter, const PieceVisitor& onPiece = {});

  std::u16string_view text() const noexcept { return text_; }
  int64_t total() const noexcept { return total_; }

  // Count of text[from, to) taken alone. REQUIRES: from <= to <= size.
  int64_t count(size_t from, size_t to);
  // Count of `prefix` followed by text[from, to).
  int64_t countWithPrefix(std::u16string_view prefix, size_t from, size_t to);

 private:
  struct Cut {
    size_t at;
    int64_t before;  // count of the text before `at`
  };
  // Index of the first recorded cut at or after `pos` (cuts_.size() when none).
  size_t firstCutFrom(size_t pos) const noexcept;

  std::u16string_view text_;
  TokenCounter& counter_;
  int64_t total_ = 0;
  std::vector<Cut> cuts_;  // inner independent cuts, about one per kilobyte, in order
};

}  // namespace tarvela::reduce
