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

// The comparison forms of a zone line short enough to be a header or footer.
struct ZoneForms {
  bool eligible = false;
  std::u16string key;
  std::u16string plain;
};

// The zone of a page: its first min(6, n/2) and last min(3, n/3) lines, with
// their forms (only zone lines have any, so a long document keeps a few per
// page).
class PageZone {
 public:
  explicit PageZone(const PageLines& lines)
      : count_(lines.size()), top_(std::min<size_t>(6, count_ / 2)), bottom_(std::min<size_t>(3, count_ / 3)) {
    if (count_ < kMinPageLines) return;
    forms_.resize(top_ + bottom_);
    for (size_t i = 0; i < count_; ++i) {
      if (!inZone(i)) {
        i = count_ - bottom_ - 1;
        continue;
      }
      if (trimView(lines[i]).size() > kMaxZoneLine) continue;
      ZoneForms& f = forms_[slot(i)];
      f.eligible = true;
      f.key = keyForm(lines[i]);
      f.plain = plainForm(lines[i]);
    }
  }
  // The forms of line i; not eligible outside the zone or on short pages.
  const ZoneForms& at(size_t i) const {
    static const ZoneForms none;
    return forms_.empty() || !inZone(i) ? none : forms_[slot(i)];
  }
  const std::vector<ZoneForms>& forms() const { return forms_; }

 private:
  bool inZone(size_t i) const { return i < top_ || i >= count_ - bottom_; }
  size_t slot(size_t i) const { return i < top_ ? i : top_ + (i - (count_ - bottom_)); }

  size_t count_;
  size_t top_;
  size_t bottom_;
  std::vector<ZoneForms> forms_;
};

bool isBlank(std::u16string_view line) { return trimView(line).empty(); }

}  // namespace

void removeRunningHeaders(std::vector<PageLines>& pages, ReductionStats& stats, std::vector<std::u16string>& removed) {
  const size_t pageCount = pages.size();
  if (pageCount < 3) return;
  const int threshold = std::max<int>(3, static_cast<int>((pageCount + 1) / 2));

  // The maps and sets below hold views of the forms kept by `zones`, which
  // never moves them (its room is reserved up front).
  std::vector<PageZone> zones;
  zones.reserve(pageCount);
  std::unordered_map<std::u16string_view, int> keyPages;
  std::unordered_map<std::u16string_view, int> plainPages;
  keyPages.reserve(pageCount * 4);
  plainPages.reserve(pageCount * 4);
  std::unordered_set<std::u16string_view> keys;
  std::unordered_set<std::u16string_view> plains;
  for (const PageLines& lines : pages) {
    zones.emplace_back(lines);
    keys.clear();
    plains.clear();
    for (const ZoneForms& f : zones.back().forms()) {
      if (!f.eligible) continue;
      if (!f.key.empty() && keys.insert(f.key).second) ++keyPages[f.key];
      if (!f.plain.empty() && plains.insert(f.plain).second) ++plainPages[f.plain];
    }
  }
  auto countOf = [](const std::unordered_map<std::u16string_view, int>& m, std::u16string_view k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  };
  auto repeated = [&](const ZoneForms& f) { return f.eligible && countOf(keyPages, f.key) >= threshold; };

  std::unordered_set<std::u16string_view> seenKeys;
  std::unordered_set<std::u16string_view> seenPlains;
  for (size_t p = 0; p < pageCount; ++p) {
    PageLines& lines = pages[p];
    const PageZone& zone = zones[p];
    if (lines.size() < kMinPageLines) continue;

    // A line above a candidate that marks the candidate as standing apart
    // from the body text: a page number, a finished sentence, or itself a
    // running header or footer.
    auto separates = [&](size_t i) {
      if (pageNumberLine().test(lines[i])) return true;
      if (endsWithAny(trimView(lines[i]), u".;:!?»)")) return true;
      return repeated(zone.at(i)) && countOf(plainPages, zone.at(i).plain) >= threshold;
    };

    std::vector<bool> marked(lines.size(), false);
    bool anyMarked = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const ZoneForms& f = zone.at(i);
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
