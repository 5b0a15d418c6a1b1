#include "reduce/duplicates.h"

#include <unordered_set>

#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {
namespace {

constexpr size_t kMinDuplicateParagraph = 40;
constexpr size_t kMinLongLine = 60;

bool hasAsciiDigit(std::u16string_view text) {
  return text.find_first_of(u"0123456789") != std::u16string_view::npos;
}

// A line that reads on into the next: it ends with ":", ",", "(", "«" or "-",
// or holds a sentence boundary without ending a sentence itself.
bool continues(std::u16string_view line, const std::u16string& plain) {
  if (endsWithAny(plain, u":,(«-")) return true;
  return hasSentenceBoundary(line) && !endsWithAny(plain, u".!?;»)");
}

}  // namespace

std::vector<std::u16string_view> removeDuplicates(const std::vector<std::u16string_view>& paragraphs,
                                                  ReductionStats& stats, std::vector<std::u16string>& removed,
                                                  std::deque<std::u16string>& rebuilt) {
  // Whole paragraphs.
  std::vector<std::u16string_view> unique;
  unique.reserve(paragraphs.size());
  {
    std::unordered_set<std::u16string> seen;
    for (std::u16string_view p : paragraphs) {
      std::u16string plain = plainForm(p);
      if (plain.size() < kMinDuplicateParagraph || seen.insert(std::move(plain)).second) {
        unique.push_back(p);
        continue;
      }
      ++stats.removedDuplicateParagraphs;
      removed.emplace_back(trimView(p));
    }
  }

  // Runs of long lines seen before.
  std::vector<std::u16string_view> result;
  result.reserve(unique.size());
  std::unordered_set<std::u16string> seenLines;
  for (std::u16string_view p : unique) {
    std::vector<std::u16string_view> lines = splitLines(p);
    std::vector<std::u16string> plains(lines.size());
    std::vector<bool> computed(lines.size(), false);
    auto plainAt = [&](size_t i) -> const std::u16string& {
      if (!computed[i]) {
        plains[i] = plainForm(lines[i]);
        computed[i] = true;
      }
      return plains[i];
    };
    std::vector<bool> duplicate(lines.size(), false);
    bool anyDuplicate = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lower-casing at most doubles a length, so a line this short is never long.
      if (trimView(lines[i]).size() * 2 < kMinLongLine) continue;
      const std::u16string& plain = plainAt(i);
      if (plain.size() < kMinLongLine) continue;
      if (seenLines.contains(plain)) {
        duplicate[i] = anyDuplicate = true;
      } else {
        seenLines.insert(plain);
      }
    }
    if (!anyDuplicate) {
      result.push_back(p);
      continue;
    }
    std::vector<bool> drop(lines.size(), false);
    for (size_t a = 0; a < lines.size();) {
      if (!duplicate[a]) {
        ++a;
        continue;
      }
      size_t b = a;
      while (b < lines.size() && duplicate[b]) ++b;
      bool removable = !startsWithSmallLetter(trimView(lines[a])) && !(a > 0 && continues(lines[a - 1], plainAt(a - 1))) &&
                       !continues(lines[b - 1], plainAt(b - 1)) &&
                       !(b < lines.size() && startsWithSmallLetter(trimView(lines[b])));
      for (size_t i = a; removable && i < b; ++i) {
        if (hasAsciiDigit(lines[i]) && amountWords().test(lines[i])) removable = false;
      }
      if (removable) {
        for (size_t i = a; i < b; ++i) drop[i] = true;
      }
      a = b;
    }
    std::u16string kept;
    kept.reserve(p.size());
    bool first = true;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (drop[i]) {
        ++stats.removedDuplicateParagraphs;
        removed.emplace_back(trimView(lines[i]));
        continue;
      }
      if (!first) kept += u'\n';
      kept.append(lines[i]);
      first = false;
    }
    result.push_back(rebuilt.emplace_back(std::move(kept)));
  }
  return result;
}

}  // namespace tarvela::reduce
