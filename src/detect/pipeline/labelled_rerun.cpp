/*
 * Looks for labelled values that the current result misses and pays for a second engine run only
 * when there is one. The result is first joined into sorted ranges, against which the labelled
 * findings are checked. Each early return hands the spans back unchanged; otherwise the kept
 * findings of the second run go into the gaps.
 */
#include "detect/pipeline/labelled_rerun.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "detect/engines/main_engine.h"
#include "detect/labelled/labelled_fields.h"
#include "detect/merge.h"

namespace tarvela::detect {
namespace {

// The ranges of `spans` joined where they overlap or touch, sorted.
std::vector<std::pair<size_t, size_t>> coverage(const SpanList& spans) {
  std::vector<std::pair<size_t, size_t>> ranges;
  for (const Span& s : spans) ranges.emplace_back(s.start, s.end);
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<size_t, size_t>> joined;
  for (const auto& r : ranges) {
    // Touching ranges join too: 0 to 5 and 5 to 9 become 0 to 9, so a value lying across both
    // counts as covered.
    if (!joined.empty() && r.first <= joined.back().second) {
      joined.back().second = std::max(joined.back().second, r.second);
    } else {
      joined.push_back(r);
    }
  }
  return joined;
}

bool isCovered(const std::vector<std::pair<size_t, size_t>>& joined, size_t start, size_t end) {
  // SIZE_MAX puts the search key after every range that begins at start, so the range before the
  // result is the last one beginning at or before it.
  auto it = std::upper_bound(joined.begin(), joined.end(), std::make_pair(start, SIZE_MAX));
  if (it == joined.begin()) return false;
  --it;
  return it->first <= start && it->second >= end;
}

}  // namespace

SpanList labelledRerun(std::u16string_view text, const RecognitionOptions& options, SpanList spans,
                       const std::function<bool(const Span&)>& keep, SharedFindings* shared) {
  if (options.isDisabled("PERSONA") && options.isDisabled("SOCIETA")) return spans;
  std::u16string normalized;
  std::u16string_view readable = text;
  if (hasSpecialSpace(text)) {
    normalized = replaceSpecialSpaces(text);
    readable = normalized;
  }
  const auto joined = coverage(spans);
  auto wanted = [&](const Span& s) { return !options.isDisabled(s.type); };

  if (!spans.empty()) {
    // Offsets in the readable text are compared with ranges of the original, so replacing special
    // spaces must keep the length.
    SpanList uncovered = labelledFieldPass(readable, [&](size_t start, size_t end) { return isCovered(joined, start, end); });
    if (std::none_of(uncovered.begin(), uncovered.end(), wanted)) return spans;
  }
  // The engine is given the full set of labelled spans, covered ones included, hence this pass
  // without the coverage test.
  SpanList labelled = labelledFieldPass(readable);
  std::stable_sort(labelled.begin(), labelled.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  const bool allCovered = std::all_of(labelled.begin(), labelled.end(), [&](const Span& s) {
    return !wanted(s) || isCovered(joined, s.start, s.end);
  });
  if (allCovered) return spans;

  SpanList again = mainEngine(text, options, nullptr, shared, &labelled);
  SpanList additions;
  for (Span& s : again) {
    if (keep(s)) additions.push_back(std::move(s));
  }
  return gapFill(text, std::move(spans), additions);
}

}  // namespace tarvela::detect
