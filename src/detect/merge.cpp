/*
 * Combines span lists in three ways, each by sorting and then walking once. unionMerge and
 * selectionMerge stable-sort an array of positions, so full ties keep their input order, and then
 * move the chosen spans out of the list they own. gapFill relies instead on the order of its base
 * and cuts the additions against it. A lower priority number wins, and a dictionary source can
 * override or break that comparison.
 */
#include "detect/merge.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "detect/categories.h"

namespace tarvela::detect {
namespace {

bool isDictionary(const Span& s) { return s.source == kSourceDictionary; }

}  // namespace

SpanList unionMerge(SpanList spans) {
  // Sorting positions rather than spans spares moving every span (and its strings) several times.
  std::vector<size_t> order(spans.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // At equal starts the longer span comes first, so a shorter one with the same start is already
  // covered when the walk reaches it.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const Span& a = spans[x];
    const Span& b = spans[y];
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  SpanList out;
  for (size_t i : order) {
    Span& s = spans[i];
    if (out.empty() || out.back().end <= s.start) {
      out.push_back(std::move(s));
      continue;
    }
    // The last output span is still open. It grows with each overlap, so later spans are tested
    // against the whole union, and a chain can join spans that do not overlap each other.
    Span& t = out.back();
    bool sameRange = t.start == s.start && t.end == s.end;
    bool sWins;
    // On an identical range a dictionary entry beats PERSONA whichever comes first; on other
    // overlaps the dictionary source only breaks a tie in priority.
    if (sameRange && isDictionary(t) && s.type == "PERSONA") {
      sWins = false;
    } else {
      int ps = priority(s.type), pt = priority(t.type);
      sWins = (sameRange && isDictionary(s) && t.type == "PERSONA") || ps < pt || (ps == pt && isDictionary(s));
    }
    if (s.end <= t.end && !sWins) continue;
    size_t newEnd = std::max(t.end, s.end);
    // The joined text is built before the move below replaces t.value. For t [0, 10) and s [6,
    // 14), s.value is appended from offset 4, which requires each value to match its range unit
    // for unit.
    std::u16string value = t.value;
    if (s.end > t.end) value += std::u16string_view(s.value).substr(t.end - s.start);
    size_t start = t.start;
    if (sWins) t = std::move(s);
    t.start = start;
    t.end = newEnd;
    t.value = std::move(value);
  }
  return out;
}

SpanList gapFill(std::u16string_view text, SpanList base, const SpanList& additions) {
  SpanList pieces;
  for (const Span& a : additions) {
    // First base span that ends after a.start.
    auto it = std::upper_bound(base.begin(), base.end(), a.start,
                               [](size_t pos, const Span& b) { return pos < b.end; });
    // pos is the first position of the addition not yet covered. An addition [5, 20) over base
    // spans [8, 10) and [15, 25) yields [5, 8) and [10, 15); pos then becomes 25 and nothing is
    // left for the tail.
    size_t pos = a.start;
    for (; it != base.end() && it->start < a.end; ++it) {
      if (it->start > pos) {
        Span piece = a;
        piece.start = pos;
        piece.end = it->start;
        piece.value = std::u16string(text.substr(pos, it->start - pos));
        pieces.push_back(std::move(piece));
      }
      pos = std::max(pos, it->end);
      if (pos >= a.end) break;
    }
    if (pos < a.end) {
      Span piece = a;
      piece.start = pos;
      piece.end = a.end;
      piece.value = std::u16string(text.substr(pos, a.end - pos));
      pieces.push_back(std::move(piece));
    }
  }
  if (pieces.empty()) return base;
  // Base is sorted already: sort the pieces and merge them in, base first among equal starts.
  auto byStart = [](const Span& a, const Span& b) { return a.start < b.start; };
  std::stable_sort(pieces.begin(), pieces.end(), byStart);
  size_t middle = base.size();
  base.insert(base.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
  std::inplace_merge(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(middle), base.end(), byStart);
  return base;
}

SpanList selectionMerge(SpanList spans) {
  std::vector<size_t> order(spans.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const Span& a = spans[x];
    const Span& b = spans[y];
    if (isDictionary(a) != isDictionary(b)) return isDictionary(a);
    if (a.length() != b.length()) return a.length() > b.length();
    int pa = priority(a.type, Engine::Baseline), pb = priority(b.type, Engine::Baseline);
    if (pa != pb) return pa < pb;
    return a.start < b.start;
  });
  // Kept ranges by start (disjoint): an overlap check is one lookup.
  std::map<size_t, std::pair<size_t, size_t>> kept;  // start -> (end, index)
  for (size_t i : order) {
    const Span& s = spans[i];
    auto it = kept.lower_bound(s.start);
    // Kept ranges are disjoint, so only two neighbours can clash: the first that starts at or
    // after s.start, and the one before it.
    bool clash = (it != kept.end() && it->first < s.end) || (it != kept.begin() && std::prev(it)->second.first > s.start);
    if (!clash) kept.emplace(s.start, std::make_pair(s.end, i));
  }
  SpanList out;
  out.reserve(kept.size());
  for (auto& [start, entry] : kept) out.push_back(std::move(spans[entry.second]));
  return out;
}

}  // namespace tarvela::detect
