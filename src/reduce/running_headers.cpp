#include "reduce/running_headers.h"

#include <algorithm>
#include <cassert>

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
// Reused from page to page.
class PageZone {
 public:
  void assign(const PageLines& lines) {
    count_ = lines.size();
    top_ = std::min<size_t>(6, count_ / 2);
    bottom_ = std::min<size_t>(3, count_ / 3);
    zone_.assign(count_ < kMinPageLines ? 0 : top_ + bottom_, ZoneLine{});
    if (count_ < kMinPageLines) return;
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

  size_t count_ = 0;
  size_t top_ = 0;
  size_t bottom_ = 0;
  std::vector<ZoneLine> zone_;
};

bool isBlank(std::u16string_view line) { return trimView(line).empty(); }

// Lines counted by one of their forms: each entry stands for every line with
// the same form. Also serves as a set (a count of at least 1).
class FormCounts {
 public:
  // The table starts small and grows with the distinct forms it holds.
  explicit FormCounts(Form form) : form_(form) {}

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

struct RunningHeaders::State {
  State() : keyPages(Form::key), plainPages(Form::plain), seenKeys(Form::key), seenPlains(Form::plain) {}

  size_t pageCount = 0;
  size_t nextPage = 0;  // the page removeFrom() expects next
  int threshold = 0;
  // On how many pages each form stands in the zone; the tables hold views of
  // the page lines, which stay in place.
  FormCounts keyPages;
  FormCounts plainPages;
  // The forms decided so far, as the decision goes through the pages.
  FormCounts seenKeys;
  FormCounts seenPlains;
  // Scratch of the page being decided.
  PageZone zone;
  std::vector<bool> marked;
  std::vector<bool> settled;
  std::vector<signed char> boundary;
};

RunningHeaders::RunningHeaders(const std::vector<std::u16string>& pages) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.pageCount = pages.size();
  if (s.pageCount < 3) return;
  s.threshold = std::max<int>(3, static_cast<int>((s.pageCount + 1) / 2));
  PageLines lines;
  for (const std::u16string& page : pages) {
    splitPageLines(page, lines);
    if (lines.size() < kMinPageLines) continue;
    s.zone.assign(lines);
    // Each distinct non-empty form counts once per page.
    const std::vector<ZoneLine>& zone = s.zone.lines();
    for (size_t k = 0; k < zone.size(); ++k) {
      const ZoneLine& z = zone[k];
      if (!z.eligible || z.plain.length == 0) continue;
      if (!formSeenEarlier(zone, k, Form::key)) s.keyPages.add(z);
      if (!formSeenEarlier(zone, k, Form::plain)) s.plainPages.add(z);
    }
  }
}

RunningHeaders::~RunningHeaders() = default;

void RunningHeaders::removeFrom(size_t page, PageLines& lines, ReductionStats& stats,
                                std::vector<std::u16string>& removed) {
  State& s = *state_;
  assert(page == s.nextPage);
  s.nextPage = page + 1;
  if (s.pageCount < 3 || lines.size() < kMinPageLines) return;
  s.zone.assign(lines);
  const PageZone& zone = s.zone;
  auto repeated = [&](const ZoneLine& z) { return z.eligible && s.keyPages.countOf(z) >= s.threshold; };
  // A running header or footer by its very words: on at least the threshold of pages.
  auto everyPage = [&](const ZoneLine& z) { return s.plainPages.countOf(z) >= s.threshold; };

  // A line above a candidate that marks the candidate as standing apart
  // from the body text: a page number, a finished sentence, or itself a
  // running header or footer.
  auto separates = [&](size_t i) {
    if (pageNumberLine().test(lines[i])) return true;
    if (endsWithAny(trimView(lines[i]), u".;:!?»)")) return true;
    return repeated(zone.at(i)) && everyPage(zone.at(i));
  };

  // Lines that repeat a running header or footer decided on an earlier page
  // (kept there as the first occurrence, or removed): the rescue below never
  // keeps them.
  s.settled.assign(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    const ZoneLine& z = zone.at(i);
    if (repeated(z) && everyPage(z) && s.seenPlains.countOf(z) > 0) s.settled[i] = true;
  }

  std::vector<bool>& marked = s.marked;
  marked.assign(lines.size(), false);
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
    if (s.seenPlains.countOf(z) == 0 && s.seenKeys.countOf(z) > 0 && !pageMarker().test(lines[i])) {
      s.seenPlains.add(z);
      continue;
    }
    s.seenPlains.add(z);
    if (s.seenKeys.add(z)) continue;  // the first occurrence in the document stays
    marked[i] = true;
    anyMarked = true;
  }
  if (!anyMarked) return;

  // Rescue: a marked line that reads as part of a sentence with its
  // neighbour stays, and so does the neighbour; a settled line never does.
  std::vector<signed char>& boundary = s.boundary;
  boundary.assign(lines.size(), -1);
  auto hasBoundary = [&](size_t i) {
    if (boundary[i] < 0) boundary[i] = hasSentenceBoundary(lines[i]) ? 1 : 0;
    return boundary[i] == 1;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (marked[i] == marked[i + 1] || isBlank(lines[i]) || isBlank(lines[i + 1])) continue;
      if (s.settled[marked[i] ? i : i + 1]) continue;
      if (endsWithAny(trimView(lines[i]), u".;!?")) continue;
      if (startsWithSmallLetter(trimView(lines[i + 1])) || hasBoundary(i) || hasBoundary(i + 1)) {
        marked[i] = marked[i + 1] = false;
        changed = true;
      }
    }
  }

  size_t w = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (marked[i]) {
      ++stats.removedHeaderFooterLines;
      removed.emplace_back(lines[i]);
    } else {
      lines[w++] = lines[i];
    }
  }
  lines.resize(w);
}

}  // namespace tarvela::reduce
