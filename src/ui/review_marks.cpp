#include "ui/review_marks.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/regex.h"
#include "mask/placeholder.h"

namespace tarvela::ui {
namespace {

const Regex& longNumber() {
  static const Regex re(R"((?<![\p{L}\p{N}])\d[\d .\/-]{5,}\d(?![\p{L}\p{N}]))");
  return re;
}
const Regex& yearReference() {
  static const Regex re(R"(\b(?:19|20)\d{2}\/\d{1,4}\b)");
  return re;
}
const Regex& twentyCharacterCode() {
  static const Regex re(R"(\b[A-Z0-9]{4}00[A-Z0-9]{12}\d{2}\b)");
  return re;
}

struct Range {
  size_t start, end;
};

bool overlapsAny(const std::vector<Range>& ranges, size_t start, size_t end) {
  // `ranges` are sorted and do not overlap: look at the last one starting before `end`.
  auto it = std::lower_bound(ranges.begin(), ranges.end(), end, [](const Range& r, size_t e) { return r.start < e; });
  return it != ranges.begin() && std::prev(it)->end > start;
}

uint32_t pairKey(char16_t a, char16_t b) { return (static_cast<uint32_t>(a) << 16) | b; }

// Every occurrence of each value (longer than one character), found by one
// pass over the text with the values indexed by their first two units.
void markKnownValues(std::u16string_view text, const std::vector<std::u16string>& values,
                     const std::unordered_set<std::u16string>& reviewSet, std::vector<Mark>& marks) {
  std::unordered_map<uint32_t, std::vector<const std::u16string*>> byStart;
  std::unordered_set<std::u16string_view> seen;
  for (const std::u16string& value : values) {
    if (value.size() < 2 || !seen.insert(value).second) continue;
    byStart[pairKey(value[0], value[1])].push_back(&value);
  }
  if (byStart.empty()) return;
  for (auto& [key, list] : byStart) {
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
  }
  for (size_t pos = 0; pos + 1 < text.size(); ++pos) {
    const auto it = byStart.find(pairKey(text[pos], text[pos + 1]));
    if (it == byStart.end()) continue;
    for (const std::u16string* value : it->second) {
      if (text.compare(pos, value->size(), *value) != 0) continue;
      Mark mark;
      mark.kind = Mark::Kind::Uncovered;
      mark.start = pos;
      mark.end = pos + value->size();
      mark.reviewValue = reviewSet.count(*value) > 0;
      marks.push_back(std::move(mark));
      break;  // the longest value here; shorter ones would overlap it
    }
  }
}

}  // namespace

std::vector<Mark> computeMarks(std::u16string_view text, const mask::SessionMap* map,
                               const std::vector<std::u16string>& reviewValues) {
  std::vector<Mark> marks;
  const std::unordered_set<std::u16string> reviewSet(reviewValues.begin(), reviewValues.end());

  // Chips, with the value each one stands for.
  std::vector<Regex::Match> chips = mask::placeholderPattern().findAll(text);
  std::unordered_map<std::u16string_view, std::vector<const std::u16string*>> recorded;
  std::unordered_map<std::u16string_view, size_t> chipCount;
  if (map && map->currentOriginal) {
    for (const mask::Occurrence& o : map->currentOriginal->occurrences) recorded[o.placeholder].push_back(&o.value);
  }
  for (const Regex::Match& m : chips) ++chipCount[m.group(text, 0)];
  std::unordered_map<std::u16string_view, size_t> rank;
  for (const Regex::Match& m : chips) {
    const std::u16string_view token = m.group(text, 0);
    Mark mark;
    mark.kind = Mark::Kind::Chip;
    mark.start = m.start;
    mark.end = m.end;
    const size_t n = rank[token]++;
    const auto values = recorded.find(token);
    if (values != recorded.end() && values->second.size() == chipCount[token]) {
      mark.original = *values->second[n];
    } else if (const mask::MapEntry* entry = map ? map->entries.find(token) : nullptr) {
      mark.original = entry->value;
    } else {
      mark.original = std::u16string(token);
    }
    marks.push_back(std::move(mark));
  }

  // Long numbers in clear, except references and codes that are no data.
  std::vector<Range> excluded;
  yearReference().forEach(text, [&](const Regex::Match& m) {
    excluded.push_back({m.start, m.end});
    return true;
  });
  twentyCharacterCode().forEach(text, [&](const Regex::Match& m) {
    const std::u16string_view code = m.group(text, 0);
    if (std::any_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; })) {
      excluded.push_back({m.start, m.end});
    }
    return true;
  });
  std::sort(excluded.begin(), excluded.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
  longNumber().forEach(text, [&](const Regex::Match& m) {
    if (overlapsAny(excluded, m.start, m.end)) return true;
    const bool known = reviewSet.count(std::u16string(m.group(text, 0))) > 0;
    marks.push_back(Mark{Mark::Kind::Uncovered, m.start, m.end, {}, known});
    return true;
  });

  // Known values in clear.
  std::vector<std::u16string> values = reviewValues;
  if (map) {
    // Every form of an entry: its value and its variants (the map keeps the
    // value apart from the other forms, so both lists are needed).
    for (const auto& [placeholder, entry] : map->entries) {
      values.push_back(entry.value);
      values.insert(values.end(), entry.variants.begin(), entry.variants.end());
    }
  }
  markKnownValues(text, values, reviewSet, marks);

  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
    return a.start != b.start ? a.start < b.start : a.end - a.start > b.end - b.start;
  });
  std::vector<Mark> placed;
  placed.reserve(marks.size());
  for (Mark& mark : marks) {
    if (!placed.empty() && mark.start < placed.back().end) continue;
    placed.push_back(std::move(mark));
  }
  return placed;
}

}  // namespace tarvela::ui
