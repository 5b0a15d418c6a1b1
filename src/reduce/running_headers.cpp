#include "reduce/running_headers.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {
namespace {

constexpr size_t kMaxZoneLine = 120;
constexpr size_t kMinPageLines = 5;

bool inZone(size_t index, size_t lineCount) {
  size_t top = std::min<size_t>(6, lineCount / 2);
  size_t bottom = std::min<size_t>(3, lineCount / 3);
  return index < top || index >= lineCount - bottom;
}

// The comparison forms of a zone line short enough to be a header or footer.
struct ZoneForms {
  bool eligible = false;
  std::u16string key;
  std::u16string plain;
};

std::vector<ZoneForms> zoneForms(const PageLines& lines) {
  std::vector<ZoneForms> forms(lines.size());
  if (lines.size() < kMinPageLines) return forms;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!inZone(i, lines.size()) || trimView(lines[i]).size() > kMaxZoneLine) continue;
    forms[i].eligible = true;
    forms[i].key = keyForm(lines[i]);
    forms[i].plain = plainForm(lines[i]);
  }
  return forms;
}

bool isBlank(std::u16string_view line) { return trimView(line).empty(); }

}  // namespace

void removeRunningHeaders(std::vector<PageLines>& pages, ReductionStats& stats, std::vector<std::u16string>& removed) {
  const size_t pageCount = pages.size();
  if (pageCount < 3) return;
  const int threshold = std::max<int>(3, static_cast<int>((pageCount + 1) / 2));

  std::vector<std::vector<ZoneForms>> forms;
  forms.reserve(pageCount);
  std::unordered_map<std::u16string, int> keyPages;
  std::unordered_map<std::u16string, int> plainPages;
  for (const PageLines& lines : pages) {
    forms.push_back(zoneForms(lines));
    std::unordered_set<std::u16string_view> keys;
    std::unordered_set<std::u16string_view> plains;
    for (const ZoneForms& f : forms.back()) {
      if (!f.eligible) continue;
      if (!f.key.empty() && keys.insert(f.key).second) ++keyPages[f.key];
      if (!f.plain.empty() && plains.insert(f.plain).second) ++plainPages[f.plain];
    }
  }
  auto countOf = [](const std::unordered_map<std::u16string, int>& m, const std::u16string& k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  };
  auto repeated = [&](const ZoneForms& f) { return f.eligible && countOf(keyPages, f.key) >= threshold; };

  std::unordered_set<std::u16string> seenKeys;
  std::unordered_set<std::u16string> seenPlains;
  for (size_t p = 0; p < pageCount; ++p) {
    PageLines& lines = pages[p];
    const std::vector<ZoneForms>& zone = forms[p];
    if (lines.size() < kMinPageLines) continue;

    // A line above a candidate that marks the candidate as standing apart
    // from the body text: a page number, a finished sentence, or itself a
    // running header or footer.
    auto separates = [&](size_t i) {
      if (pageNumberLine().test(lines[i])) return true;
      if (endsWithAny(trimView(lines[i]), u".;:!?»)")) return true;
      return repeated(zone[i]) && countOf(plainPages, zone[i].plain) >= threshold;
    };

    std::vector<bool> marked(lines.size(), false);
    bool anyMarked = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const ZoneForms& f = zone[i];
      if (!repeated(f)) continue;
      if (amountWords().test(lines[i])) continue;
      if (!pageNumberLine().test(lines[i])) {
        size_t above = i;
        while (above > 0 && isBlank(lines[above - 1])) --above;
        if (above > 0 && !separates(above - 1)) continue;  // continues the body text
      }
      if (!seenPlains.contains(f.plain) && seenKeys.contains(f.key) && !pageMarker().test(lines[i])) {
        seenPlains.insert(f.plain);
        continue;
      }
      seenPlains.insert(f.plain);
      if (seenKeys.insert(f.key).second) continue;  // the first occurrence in the document stays
      marked[i] = true;
      anyMarked = true;
    }
    if (!anyMarked) continue;

    // Rescue: a marked line that reads as part of a sentence with its
    // neighbour stays, and so does the neighbour.
    std::vector<signed char> boundary(lines.size(), -1);
    auto hasBoundary = [&](size_t i) {
      if (boundary[i] < 0) boundary[i] = hasSentenceBoundary(lines[i]) ? 1 : 0;
      return boundary[i] == 1;
    };
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (marked[i] == marked[i + 1] || isBlank(lines[i]) || isBlank(lines[i + 1])) continue;
        if (endsWithAny(trimView(lines[i]), u".;!?")) continue;
        if (startsWithSmallLetter(trimView(lines[i + 1])) || hasBoundary(i) || hasBoundary(i + 1)) {
          marked[i] = marked[i + 1] = false;
          changed = true;
        }
      }
    }

    PageLines kept;
    kept.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (marked[i]) {
        ++stats.removedHeaderFooterLines;
        removed.emplace_back(lines[i]);
      } else {
        kept.push_back(lines[i]);
      }
    }
    lines = std::move(kept);
  }
}

}  // namespace tarvela::reduce
