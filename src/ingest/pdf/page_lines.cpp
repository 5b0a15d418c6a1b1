/*
 * Groups fragments into lines in one pass, then sorts and joins them. The lines hold pointers into
 * the caller's vector, which must stay unchanged until the text is built.
 */
#include "ingest/pdf/page_lines.h"

#include <algorithm>
#include <cmath>

#include "ingest/pdf/page_text.h"

namespace tarvela {
namespace {

// Fragments whose baselines lie closer than this belong to one line.
constexpr double kLineTolerance = 2.5;

struct Line {
  double y;
  std::vector<const TextFragment*> fragments;
};

}  // namespace

std::u16string pageTextFromFragments(const std::vector<TextFragment>& fragments) {
  std::vector<Line> lines;
  for (const TextFragment& fragment : fragments) {
    if (fragment.str.empty()) continue;
    // The first match wins, not the nearest: with lines opened at 700 and then 697, a fragment at
    // 698 joins 700.
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const Line& l) { return std::abs(l.y - fragment.y) < kLineTolerance; });
    if (line == lines.end()) {
      lines.push_back(Line{fragment.y, {}});
      // push_back may have moved the storage, so the iterator is taken afresh.
      line = lines.end() - 1;
    }
    line->fragments.push_back(&fragment);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y > b.y; });

  std::u16string text;
  std::u16string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<const TextFragment*>& parts = lines[i].fragments;
    // Stable, so fragments with equal x keep their input order.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TextFragment* a, const TextFragment* b) { return a->x < b->x; });
    joined.clear();
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) joined += u' ';
      joined += parts[k]->str;
    }
    if (i > 0) text += u'\n';
    text += collapseWhiteSpace(joined);
  }
  return text;
}

}  // namespace tarvela
