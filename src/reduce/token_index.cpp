#include "reduce/token_index.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tarvela::reduce {
namespace {

constexpr size_t kProgressEveryPieces = 4096;

// A text of at most this many code units counts at most 3 tokens per unit
// (one per UTF-8 byte), so its offsets and counts fit in 32 bits.
constexpr size_t kMaxIndexedLength = std::numeric_limits<uint32_t>::max() / 3;

}  // namespace

size_t independentCutBefore(std::u16string_view text, size_t pos, size_t floor) noexcept {
  for (size_t p = pos; p > floor; --p) {
    if (isIndependentCut(text, p)) return p;
  }
  return floor;
}

size_t independentCutAfter(std::u16string_view text, size_t pos, size_t ceiling) noexcept {
  for (size_t p = pos; p < ceiling; ++p) {
    if (isIndependentCut(text, p)) return p;
  }
  return ceiling;
}

TokenIndex::TokenIndex(std::u16string_view text, TokenCounter& counter,
                       const std::function<void(size_t position)>& onProgress)
    : text_(text), counter_(counter) {
  const bool record = text.size() <= kMaxIndexedLength;
  if (record) {
    cuts_.reserve(text.size() / 6);
    before_.reserve(text.size() / 6);
  }
  size_t pieces = 0;
  total_ = counter.countPieces(text, [&](size_t end, int64_t tokens) {
    const int64_t before = total_;
    total_ += tokens;
    if (record && end < text.size() && isIndependentCut(text, end)) {
      cuts_.push_back(static_cast<uint32_t>(end));
      before_.push_back(static_cast<uint32_t>(before + tokens));
    }
    if (onProgress && ++pieces % kProgressEveryPieces == 0) onProgress(end);
  });
}

size_t TokenIndex::firstCutFrom(size_t pos) const noexcept {
  if (pos == 0) return 0;
  if (pos > text_.size()) return cutCount();
  return 1 + static_cast<size_t>(std::lower_bound(cuts_.begin(), cuts_.end(), pos) - cuts_.begin());
}

int64_t TokenIndex::count(size_t from, size_t to) {
  if (from >= to) return 0;
  // The first cut at or after `from` and the last at or before `to`: a cut
  // that is an end of the slice is a cut of the whole text, so the count
  // between the two is read from the record either way.
  const size_t i = firstCutFrom(from);
  const size_t j = firstCutFrom(to + 1) - 1;
  if (i > j || cutAt(i) > to) return counter_(text_.substr(from, to - from));
  int64_t n = countBeforeCut(j) - countBeforeCut(i);
  if (cutAt(i) > from) n += counter_(text_.substr(from, cutAt(i) - from));
  if (cutAt(j) < to) n += counter_(text_.substr(cutAt(j), to - cutAt(j)));
  return n;
}

int64_t TokenIndex::countWithPrefix(std::u16string_view prefix, size_t from, size_t to) {
  if (prefix.empty()) return count(from, to);
  // Here the slice's start joins the prefix, so only cuts inside the slice
  // divide the assembled text.
  const size_t i = firstCutFrom(from + 1);
  const size_t j = firstCutFrom(to + 1) - 1;
  std::u16string head(prefix);
  if (i > j || cutAt(i) > to) {
    head.append(text_.substr(from, to - from));
    return counter_(head);
  }
  head.append(text_.substr(from, cutAt(i) - from));
  int64_t n = counter_(head) + countBeforeCut(j) - countBeforeCut(i);
  if (cutAt(j) < to) n += counter_(text_.substr(cutAt(j), to - cutAt(j)));
  return n;
}

}  // namespace tarvela::reduce
