#include "reduce/running_headers.h"

#include <algorithm>

#include "reduce/hashed_table.h"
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
  uint64_t keyHash = 0;
  uint64_t plainHash = 0;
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
      f.keyHash = hashUnits(f.key);
      f.plainHash = hashUnits(f.plain);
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

// Forms with the number of pages each was counted on.
class PageCounts {
 public:
  explicit PageCounts(size_t expected) : table_(expected) {}
  void add(std::u16string_view form, uint64_t hash) {
    if (Entry* e = table_.find(hash, [form](const Entry& e) { return e.form == form; })) {
      ++e->pages;
    } else {
      table_.insert(hash, {form, 1});
    }
  }
  int pagesOf(std::u16string_view form, uint64_t hash) {
    const Entry* e = table_.find(hash, [form](const Entry& s) { return s.form == form; });
    return e ? e->pages : 0;
  }

 private:
  struct Entry {
    std::u16string_view form;
    int pages = 0;
  };
  HashedTable<Entry> table_;
};

// A set of forms.
class FormSet {
 public:
  explicit FormSet(size_t expected) : table_(expected) {}
  bool contains(std::u16string_view form, uint64_t hash) { return table_.find(hash, [form](std::u16string_view s) { return s == form; }) != nullptr; }
  // True when the form was not yet in the set.
  bool insert(std::u16string_view form, uint64_t hash) {
    if (contains(form, hash)) return false;
    table_.insert(hash, form);
    return true;
  }

 private:
  HashedTable<std::u16string_view> table_;
};

// True when `form` is among the first `count` forms of `forms` picked by `get`.
template <class Get>
bool amongFirst(const std::vector<ZoneForms>& forms, size_t count, std::u16string_view form, Get get) {
  for (size_t k = 0; k < count; ++k) {
    if (forms[k].eligible && get(forms[k]) == form) return true;
  }
  return false;
}

}  // namespace

void removeRunningHeaders(std::vector<PageLines>& pages, ReductionStats& stats, std::vector<std::u16string>& removed) {
  const size_t pageCount = pages.size();
  if (pageCount < 3) return;
  const int threshold = std::max<int>(3, static_cast<int>((pageCount + 1) / 2));

  // The maps and sets below hold views of the forms kept by `zones`, which
  // never moves them (its room is reserved up front).
  std::vector<PageZone> zones;
  zones.reserve(pageCount);
  PageCounts keyPages(pageCount * 4);
  PageCounts plainPages(pageCount * 4);
  for (const PageLines& lines : pages) {
    zones.emplace_back(lines);
    // Each distinct form counts once per page.
    const std::vector<ZoneForms>& forms = zones.back().forms();
    for (size_t k = 0; k < forms.size(); ++k) {
      const ZoneForms& f = forms[k];
      if (!f.eligible) continue;
      if (!f.key.empty() && !amongFirst(forms, k, f.key, [](const ZoneForms& z) -> const std::u16string& { return z.key; })) {
        keyPages.add(f.key, f.keyHash);
      }
      if (!f.plain.empty() &&
          !amongFirst(forms, k, f.plain, [](const ZoneForms& z) -> const std::u16string& { return z.plain; })) {
        plainPages.add(f.plain, f.plainHash);
      }
    }
  }
  auto repeated = [&](const ZoneForms& f) { return f.eligible && keyPages.pagesOf(f.key, f.keyHash) >= threshold; };

  FormSet seenKeys(pageCount);
  FormSet seenPlains(pageCount);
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
      return repeated(zone.at(i)) && plainPages.pagesOf(zone.at(i).plain, zone.at(i).plainHash) >= threshold;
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
      if (!seenPlains.contains(f.plain, f.plainHash) && seenKeys.contains(f.key, f.keyHash) &&
          !pageMarker().test(lines[i])) {
        seenPlains.insert(f.plain, f.plainHash);
        continue;
      }
      seenPlains.insert(f.plain, f.plainHash);
      if (seenKeys.insert(f.key, f.keyHash)) continue;  // the first occurrence in the document stays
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
