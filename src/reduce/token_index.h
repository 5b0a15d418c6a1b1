// Counting long texts in parts. The independent cuts of a text (see
// isIndependentCut in tokens/tokenizer.h) split its count into the counts of
// the stretches between them; the two functions below find such cuts near a
// place, and TokenIndex gives the count of any slice of one long text, and of
// a prefix followed by a slice, after a single counting pass over it.
//
// The pass records the count before every independent cut of the text (see
// isIndependentCut in tokens/tokenizer.h): a place, such as a space after a
// word, where the count of the text splits into the counts of its two halves.
// A slice is then counted as the stretch between its first and last inner
// cut, read from the record, plus its two short edges counted directly. The
// results are exactly what countTokens returns for the same texts ("openai"
// family); only the work differs.
//
// Thread-safety: an index belongs to one thread (it counts with one counter).
// The indexed text must outlive the index and stay unchanged.
// Errors: the constructor throws Failure when the text holds a special token;
// later counts of slices (and of prefixes without one) do not throw.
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
  // Counts `text` once. `onProgress(position)` is called every few thousand
  // pieces with the offset reached (for progress and cancellation; it may
  // throw to stop the pass).
  TokenIndex(std::u16string_view text, TokenCounter& counter,
             const std::function<void(size_t position)>& onProgress = {});

  std::u16string_view text() const noexcept { return text_; }
  int64_t total() const noexcept { return total_; }

  // Count of text[from, to) taken alone. REQUIRES: from <= to <= size.
  int64_t count(size_t from, size_t to);
  // Count of `prefix` followed by text[from, to).
  int64_t countWithPrefix(std::u16string_view prefix, size_t from, size_t to);

  // The recorded cuts in order (the first is 0, the last the text's size)
  // with the count of the text before each, for callers that walk the text
  // in step with them.
  size_t cutCount() const noexcept { return cuts_.size() + 2; }
  size_t cutAt(size_t i) const noexcept {
    return i == 0 ? 0 : i <= cuts_.size() ? cuts_[i - 1] : text_.size();
  }
  int64_t countBeforeCut(size_t i) const noexcept {
    return i == 0 ? 0 : i <= cuts_.size() ? before_[i - 1] : total_;
  }

 private:
  // Index (as cutAt counts) of the first cut at or after `pos`.
  size_t firstCutFrom(size_t pos) const noexcept;

  std::u16string_view text_;
  TokenCounter& counter_;
  int64_t total_ = 0;
  // The inner independent cuts and the count of the text before each, in 32
  // bits: a text too long for them records none and counts every slice
  // directly.
  std::vector<uint32_t> cuts_;
  std::vector<uint32_t> before_;
};

}  // namespace tarvela::reduce
