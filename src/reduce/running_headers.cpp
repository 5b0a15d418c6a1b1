#include "reduce/running_headers.h"

#include <algorithm>

#include "reduce/hashed_table.h"
#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {
namespace {

constexpr size_t kMaxZoneLine = 120;
constexpr size_t kMinPageLines = 5;

// The two forms a zone line is compared by.
enum class Form { key, plain };

std::u16string formOf(std::u16string_view line, Form form) {
  return form == Form::key ? keyForm(line) : plainForm(line);
}

// A zone line short enough to be a header or footer, with the hashes and
// lengths of its forms. The forms themselves are built only to confirm that
// two lines with equal hashes share them: a long document has tens of
// thousands of zone lines, nearly all of them body text seen once.
struct ZoneLine {
  bool eligible = false;
  std::u16string_view line;
  PlainKey key;
  PlainKey plain;

  const PlainKey& hashOf(Form form) const { return form == Form::key ? key : plain; }
};

bool sameForm(std::u16string_view a, std::u16string_view b, Form form) {
  return a == b || formOf(a, form) == formOf(b, form);
}

// The zone of a page: its first min(6, n/2) and last min(3, n/3) lines.
class PageZone {
 public:
  explicit PageZone(const PageLines& lines)
      : count_(lines.size()), top_(std::min<size_t>(6, count_ / 2)), bottom_(std::min<size_t>(3, count_ / 3)) {
    if (count_ < kMinPageLines) return;
    zone_.resize(top_ + bottom_);
    for (size_t i = 0; i < count_; ++i) {
      if (!inZone(i)) {
        i = count_ - bottom_ - 1;
        continue;
      }
      if (trimView(lines[i]).size() > kMaxZoneLine) continue;
      ZoneLine& z = zone_[slot(i)];
      z.eligible = true;
      z.line = lines[i];
      z.key = keyFormKey(lines[i]);
      z.plain = plainKey(lines[i]);
    }
  }
  // Line i; not eligible outside the zone or on short pages.
  const ZoneLine& at(size_t i) const {
    static const ZoneLine none;
    return zone_.empty() || !inZone(i) ? none : zone_[slot(i)];
  }
  const std::vector<ZoneLine>& lines() const { return zone_; }

 private:
  bool inZone(size_t i) const { return i < top_ || i >= count_ - bottom_; }
  size_t slot(size_t i) const { return i < top_ ? i : top_ + (i - (count_ - bottom_)); }

  size_t count_;
  size_t top_;
  size_t bottom_;
  std::vector<ZoneLine> zone_;
};

bool isBlank(std::u16string_view line) { return trimView(line).empty(); }

// Lines counted by one of their forms: each entry stands for every line with
// the same form. Also serves as a set (a count of at least 1).
class FormCounts {
 public:
  FormCounts(Form form, size_t expected) : form_(form), table_(expected) {}

  int countOf(const ZoneLine& z) {
    const Entry* e = find(z);
    return e ? e->count : 0;
  }
  // Adds 1 to the count of the line's form; true when the form was new.
  bool add(const ZoneLine& z) {
    if (Entry* e = find(z)) {
      ++e->count;
      return false;
    }
    table_.insert(z.hashOf(form_).hash, {z.line, 1});
    return true;
  }

 private:
  struct Entry {
    std::u16string_view line;
    int count = 0;
  };
  Entry* find(const ZoneLine& z) {
    const PlainKey& key = z.hashOf(form_);
    return table_.find(key.hash, [&](const Entry& e) { return sameForm(e.line, z.line, form_); });
  }

  Form form_;
  HashedTable<Entry> table_;
};

// True when a zone line before `k` has the same form as line `k`.
bool formSeenEarlier(const std::vector<ZoneLine>& zone, size_t k, Form form) {
  const PlainKey& key = zone[k].hashOf(form);
  for (size_t j = 0; j < k; ++j) {
    const PlainKey& other = zone[j].hashOf(form);
    if (zone[j].eligible && other.hash == key.hash && other.length == key.length &&
        sameForm(zone[j].line, zone[k].line, form)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void removeRunningHeaders(std::vector<PageLines>& pages, ReductionStats& stats, std::vector<std::u16string>& removed) {
  const size_t pageCount = pages.size();
  if (pageCount < 3) return;
  const int threshold = std::max<int>(3, static_cast<int>((pageCount + 1) / 2));

  // The tables below hold views of the page lines, which stay in place.
  std::vector<PageZone> zones;
  zones.reserve(pageCount);
  FormCounts keyPages(Form::key, pageCount * 4);
  FormCounts plainPages(Form::plain, pageCount * 4);
  for (const PageLines& lines : pages) {
    zones.emplace_back(lines);
    // Each distinct non-empty form counts once per page.
    const std::vector<ZoneLine>& zone = zones.back().lines();
    for (size_t k = 0; k < zone.size(); ++k) {
      const ZoneLine& z = zone[k];
      if (!z.eligible || z.plain.length == 0) continue;
      if (!formSeenEarlier(zone, k, Form::key)) keyPages.add(z);
      if (!formSeenEarlier(zone, k, Form::plain)) plainPages.add(z);
    }
  }
  auto repeated = [&](const ZoneLine& z) { return z.eligible && keyPages.countOf(z) >= threshold; };

  FormCounts seenKeys(Form::key, pageCount);
  FormCounts seenPlains(Form::plain, pageCount);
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
      return repeated(zone.at(i)) && plainPages.countOf(zone.at(i)) >= threshold;
    };

    std::vector<bool> marked(lines.size(), false);
    bool anyMarked = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const ZoneLine& z = zone.at(i);
      if (!repeated(z)) continue;
      if (amountWords().test(lines[i])) continue;
      if (!pageNumberLine().test(lines[i])) {
        size_t above = i;
        while (above > 0 && isBlank(lines[above - 1])) --above;
        if (above > 0 && !separates(above - 1)) continue;  // continues the body text
      }
      if (seenPlains.countOf(z) == 0 && seenKeys.countOf(z) > 0 && !pageMarker().test(lines[i])) {
        seenPlains.add(z);
        continue;
      }
      seenPlains.add(z);
      if (seenKeys.add(z)) continue;  // the first occurrence in the document stays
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
