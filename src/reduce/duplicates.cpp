#include "reduce/duplicates.h"

#include "core/job_stop.h"
#include "reduce/hashed_table.h"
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

// Long forms seen so far, found by their plain key; a hit is confirmed by
// comparing the plain forms themselves, built only then.
class SeenForms {
 public:
  explicit SeenForms(size_t expected) : seen_(expected) {}
  // True when a line with the same plain form was seen; otherwise remembers this one.
  bool seenBefore(std::u16string_view line, const PlainKey& key) {
    std::u16string form;  // the line's plain form, once a stored line shares its key
    auto same = [&](std::u16string_view stored) {
      if (form.empty()) form = plainForm(line);
      return plainForm(stored) == form;
    };
    if (seen_.find(key.hash, same)) return true;
    seen_.insert(key.hash, line);
    return false;
  }

 private:
  HashedTable<std::u16string_view> seen_;
};

}  // namespace

std::vector<std::u16string_view> removeDuplicates(const std::vector<std::u16string_view>& paragraphs,
                                                  ReductionStats& stats, std::vector<std::u16string>& removed,
                                                  std::deque<std::u16string>& rebuilt) {
  // Whole paragraphs. The key of a paragraph of one line is also the key of
  // that line, used again below.
  std::vector<std::u16string_view> unique;
  std::vector<PlainKey> uniqueKeys;
  unique.reserve(paragraphs.size());
  uniqueKeys.reserve(paragraphs.size());
  {
    SeenForms seen(paragraphs.size());
    size_t done = 0;
    for (std::u16string_view p : paragraphs) {
      stopPointEvery(++done);
      const PlainKey key = plainKey(p);
      if (key.length < kMinDuplicateParagraph || !seen.seenBefore(p, key)) {
        unique.push_back(p);
        uniqueKeys.push_back(key);
        continue;
      }
      ++stats.removedDuplicateParagraphs;
      removed.emplace_back(trimView(p));
    }
  }

  // Runs of long lines seen before.
  std::vector<std::u16string_view> result;
  result.reserve(unique.size());
  SeenForms seenLines(unique.size());
  std::vector<std::u16string_view> lines;
  std::vector<bool> duplicate;
  for (size_t u = 0; u < unique.size(); ++u) {
    stopPointEvery(u);
    const std::u16string_view p = unique[u];
    lines.clear();
    for (size_t start = 0;;) {
      const size_t end = p.find(u'\n', start);
      lines.push_back(p.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
    duplicate.assign(lines.size(), false);
    bool anyDuplicate = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lower-casing at most doubles a length, so a line this short is never long.
      if (trimView(lines[i]).size() * 2 < kMinLongLine) continue;
      const PlainKey key = lines.size() == 1 ? uniqueKeys[u] : plainKey(lines[i]);
      if (key.length < kMinLongLine) continue;
      if (seenLines.seenBefore(lines[i], key)) duplicate[i] = anyDuplicate = true;
    }
    if (!anyDuplicate) {
      result.push_back(p);
      continue;
    }
    std::vector<std::u16string> plains(lines.size());
    std::vector<bool> computed(lines.size(), false);
    auto plainAt = [&](size_t i) -> const std::u16string& {
      if (!computed[i]) {
        plains[i] = plainForm(lines[i]);
        computed[i] = true;
      }
      return plains[i];
    };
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
