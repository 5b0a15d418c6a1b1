// OverlapTester: "does any of these ranges overlap [start, end)?" in O(log n).
//
// Built once per list: the ranges sorted by start with the running maximum of
// their ends; a query binary-searches the last range that begins before the
// query's end and checks whether the running maximum there reaches past the
// query's start.
//
// Thread-safety: immutable after construction.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

class OverlapTester {
 public:
  OverlapTester() = default;
  explicit OverlapTester(std::vector<std::pair<size_t, size_t>> ranges) { build(std::move(ranges)); }
  explicit OverlapTester(const SpanList& spans) {
    std::vector<std::pair<size_t, size_t>> ranges;
    ranges.reserve(spans.size());
    for (const Span& s : spans) ranges.emplace_back(s.start, s.end);
    build(std::move(ranges));
  }

  bool empty() const noexcept { return starts_.empty(); }

  // True when some range that begins before `end` ends after `start`.
  bool overlaps(size_t start, size_t end) const noexcept {
    auto it = std::lower_bound(starts_.begin(), starts_.end(), end);
    if (it == starts_.begin()) return false;
    size_t i = static_cast<size_t>(it - starts_.begin()) - 1;
    return maxEnds_[i] > start;
  }

 private:
  void build(std::vector<std::pair<size_t, size_t>> ranges) {
    std::sort(ranges.begin(), ranges.end());
    starts_.reserve(ranges.size());
    maxEnds_.reserve(ranges.size());
    size_t maxEnd = 0;
    for (const auto& [s, e] : ranges) {
      maxEnd = std::max(maxEnd, e);
      starts_.push_back(s);
      maxEnds_.push_back(maxEnd);
    }
  }
  std::vector<size_t> starts_;
  std::vector<size_t> maxEnds_;
};

}  // namespace tarvela::detect
