#include "reduce/token_index.h"

#include <algorithm>
#include <string>

namespace tarvela::reduce {
namespace {

// Distance between recorded cuts: a slice's two edges are counted directly,
// so this bounds the work of one slice count to a few thousand units.
constexpr size_t kCutSpacing = 1024;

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

TokenIndex::TokenIndex(std::u16string_view text, TokenCounter& counter, const PieceVisitor& onPiece)
    : text_(text), counter_(counter) {
  cuts_.reserve(text.size() / kCutSpacing + 1);
  size_t next = kCutSpacing;  // the next cut recorded is the first at or after this
  total_ = counter.countPieces(text, [&](size_t end, int64_t tokens) {
    total_ += tokens;
    if (end >= next && end < text.size() && isIndependentCut(text, end)) {
      cuts_.push_back({end, total_});
      next = end + kCutSpacing;
    }
    if (onPiece) onPiece(end, total_);
  });
}

size_t TokenIndex::firstCutFrom(size_t pos) const noexcept {
  return static_cast<size_t>(
      std::lower_bound(cuts_.begin(), cuts_.end(), pos, [](const Cut& c, size_t p) { return c.at < p; }) -
      cuts_.begin());
}

int64_t TokenIndex::count(size_t from, size_t to) {
  if (from >= to) return 0;
  // The first recorded cut at or after `from` and the last at or before
  // `to`: the count between the two is read from the record.
  const size_t i = firstCutFrom(from);
  const size_t j = firstCutFrom(to + 1);
  if (i >= j) return counter_(text_.substr(from, to - from));
  const Cut& a = cuts_[i];
  const Cut& b = cuts_[j - 1];
  return counter_(text_.substr(from, a.at - from)) + (b.before - a.before) + counter_(text_.substr(b.at, to - b.at));
}

int64_t TokenIndex::countWithPrefix(std::u16string_view prefix, size_t from, size_t to) {
  if (prefix.empty()) return count(from, to);
  // Here the slice's start joins the prefix, so only cuts inside the slice
  // divide the assembled text.
  const size_t i = firstCutFrom(from + 1);
  const size_t j = firstCutFrom(to + 1);
  std::u16string head(prefix);
  if (i >= j) {
    head.append(text_.substr(from, to - from));
    return counter_(head);
  }
  const Cut& a = cuts_[i];
  const Cut& b = cuts_[j - 1];
  head.append(text_.substr(from, a.at - from));
  return counter_(head) + (b.before - a.before) + counter_(text_.substr(b.at, to - b.at));
}

}  // namespace tarvela::reduce
