#include "reduce/page_cleanup.h"

#include <algorithm>

#include "core/job_stop.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {
namespace {

constexpr size_t kMaxNoiseLine = 40;

// Keeps the lines whose flag is false; the others are appended to `removed`.
void dropMarked(PageLines& lines, const std::vector<bool>& marked, std::vector<std::u16string>& removed) {
  PageLines kept;
  kept.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    stopPointEvery(i);
    if (marked[i]) {
      removed.emplace_back(lines[i]);
    } else {
      kept.push_back(lines[i]);
    }
  }
  lines = std::move(kept);
}

void removePageNumbers(PageLines& lines, ReductionStats& stats, std::vector<std::u16string>& removed) {
  std::vector<size_t> nonBlank;
  for (size_t i = 0; i < lines.size(); ++i) {
    stopPointEvery(i);
    if (!trimView(lines[i]).empty()) nonBlank.push_back(i);
  }
  std::vector<bool> marked(lines.size(), false);
  bool any = false;
  for (size_t k = 0; k < nonBlank.size(); ++k) {
    if (k >= 2 && k + 2 < nonBlank.size()) continue;  // not an edge line
    size_t i = nonBlank[k];
    if (pageNumberLine().test(lines[i])) {
      marked[i] = true;
      any = true;
      ++stats.removedPageNumbers;
    }
  }
  if (any) dropMarked(lines, marked, removed);
}

// A word of a noise candidate is odd unless each of its parts between
// apostrophes and hyphens is an optional capital followed only by lower-case
// letters, or only capitals: Italian elisions and compounds are everywhere in
// ordinary prose ("dell'Appaltatore", "SRV-MA"). Any other non-letter makes
// the word odd.
bool isOddWord(std::u16string_view word) {
  bool allUpper = true;
  bool capitalised = true;
  bool first = true;
  for (size_t i = 0; i < word.size();) {
    CodePoint cp = codePointAt(word, i);
    i += cp.units;
    if (cp.value == '\'' || cp.value == U'’' || cp.value == '-') {
      if (!(capitalised || allUpper)) return true;
      allUpper = capitalised = first = true;
      continue;
    }
    if (!unicode::isLetter(cp.value)) return true;
    bool upper = unicode::isUpper(cp.value);
    if (!upper) allUpper = false;
    if (!unicode::isLower(cp.value) && !(upper && first)) capitalised = false;
    first = false;
  }
  return !(capitalised || allUpper);
}

// The words of a line split at white space, with non-letters stripped from
// both ends, keeping those of at least 2 characters.
std::vector<std::u16string_view> strippedWords(std::u16string_view t) {
  std::vector<std::u16string_view> words;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && isSpaceUnit(t[i])) ++i;
    size_t start = i;
    while (i < t.size() && !isSpaceUnit(t[i])) ++i;
    std::u16string_view w = t.substr(start, i - start);
    while (!w.empty()) {
      CodePoint cp = codePointAt(w, 0);
      if (unicode::isLetter(cp.value)) break;
      w.remove_prefix(cp.units);
    }
    while (!w.empty()) {
      size_t q = w.size() - 1;
      if (q > 0 && isLowSurrogate(w[q]) && isHighSurrogate(w[q - 1])) --q;
      if (unicode::isLetter(codePointAt(w, q).value)) break;
      w.remove_suffix(w.size() - q);
    }
    if (w.size() >= 2) words.push_back(w);
  }
  return words;
}

void removeNoise(PageLines& lines, ReductionStats& stats, std::vector<std::u16string>& removed,
                 std::deque<std::u16string>& rebuiltLines) {
  PageLines kept;
  kept.reserve(lines.size());
  size_t done = 0;
  for (std::u16string_view line : lines) {
    stopPointEvery(++done);
    if (!isNoiseLine(line)) {
      kept.push_back(line);
      continue;
    }
    ++stats.removedNoiseLines;
    std::vector<Regex::Match> addresses = emailAddress().findAll(line);
    if (!addresses.empty()) {
      std::u16string rebuilt;
      if (auto label = emailLabel().search(line)) rebuilt = std::u16string(trimView(label->group(line, 0)));
      for (const Regex::Match& m : addresses) {
        if (!rebuilt.empty()) rebuilt += u' ';
        rebuilt += m.group(line, 0);
      }
      kept.push_back(rebuiltLines.emplace_back(std::move(rebuilt)));
    }
    removed.emplace_back(line);
  }
  lines = std::move(kept);
}

bool startsWithNumberedItem(std::u16string_view line) {
  std::u16string_view t = trimView(line);
  size_t k = 0;
  while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
  return k > 0 && k + 1 < t.size() && (t[k] == '.' || t[k] == ')') && isSpaceUnit(t[k + 1]);
}

// Cheap necessary condition for the table-of-contents patterns: a leader of
// dots, ellipses or a tab, and a digit at the end.
bool mayBeTocLine(std::u16string_view line) {
  std::u16string_view t = trimEndView(line);
  if (t.empty() || t.back() < '0' || t.back() > '9') return false;
  return t.find(u"....") != std::u16string_view::npos || t.find(u"……") != std::u16string_view::npos ||
         t.find(u'\t') != std::u16string_view::npos;
}

// A row of cells separated by tabs, as a spreadsheet pastes it
// ("Mario\tRossi\t35"): two or more tabs inside the trimmed line. A contents
// line as a word processor writes it has one, between the title and its page
// number.
bool isTabSeparatedRow(std::u16string_view line) {
  const std::u16string_view t = trimView(line);
  const size_t first = t.find(u'\t');
  return first != std::u16string_view::npos && t.find(u'\t', first + 1) != std::u16string_view::npos;
}

bool isTocLine(std::u16string_view line) {
  if (!mayBeTocLine(line)) return false;
  // A table row is a contents line only by dotted leaders, never by its tabs.
  return isTabSeparatedRow(line) ? leaderTocLine().test(line) : tocLine().test(line);
}

void removeTableOfContents(PageLines& lines, std::vector<std::u16string>& removed) {
  std::vector<bool> toc(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    stopPointEvery(i);
    toc[i] = isTocLine(lines[i]);
  }
  std::vector<bool> marked(lines.size(), false);
  bool any = false;
  for (size_t a = 0; a < lines.size();) {
    if (!toc[a]) {
      ++a;
      continue;
    }
    size_t b = a;
    while (b < lines.size() && toc[b]) ++b;
    std::vector<bool> amount(b - a);
    size_t withoutAmount = 0;
    for (size_t i = a; i < b; ++i) {
      amount[i - a] = amountWords().test(lines[i]);
      if (!amount[i - a]) ++withoutAmount;
    }
    if (b - a >= 3) {
      bool headed = a > 0 && tocHeading().test(trimView(lines[a - 1]));
      if (headed || withoutAmount >= 3) {
        bool numbered = headed;
        for (size_t i = a; numbered && i < b; ++i) numbered = startsWithNumberedItem(lines[i]);
        for (size_t i = a; i < b; ++i) {
          if (numbered || !amount[i - a]) marked[i] = any = true;
        }
      }
    } else {
      for (size_t i = a; i < b; ++i) {
        if (!amount[i - a] && shortTocLine().test(lines[i])) marked[i] = any = true;
      }
    }
    a = b;
  }
  if (any) dropMarked(lines, marked, removed);
}

}  // namespace

bool isNoiseLine(std::u16string_view line) {
  std::u16string_view t = trimView(line);
  if (t.empty() || t.size() > kMaxNoiseLine) return false;
  if (t.find_first_of(u"0123456789|#>*") != std::u16string_view::npos) return false;
  if (t.front() == u'-' || t.front() == u'–' || t.front() == u'•') return false;
  size_t letters = 0;
  size_t visible = 0;
  for (size_t i = 0; i < t.size();) {
    CodePoint cp = codePointAt(t, i);
    i += cp.units;
    if (unicode::isWhiteSpace(cp.value)) continue;
    ++visible;
    if (unicode::isLetter(cp.value)) ++letters;
  }
  if (letters == 0) return false;
  if (letters * 5 < visible * 3) return true;  // fewer than 60% letters
  std::vector<std::u16string_view> words = strippedWords(t);
  if (words.empty()) return false;
  size_t odd = 0;
  for (std::u16string_view w : words) {
    if (isOddWord(w)) ++odd;
  }
  return odd * 2 >= words.size() || (odd > 0 && endsWithAny(t, u"][{}=~^"));
}

void cleanPage(PageLines& lines, bool ocrNoise, ReductionStats& stats, std::vector<std::u16string>& removed,
               std::deque<std::u16string>& rebuilt) {
  // A page of blank lines has nothing to remove; a text file split at form
  // feeds may have millions of them.
  if (std::all_of(lines.begin(), lines.end(), [](std::u16string_view l) { return trimView(l).empty(); })) return;
  removePageNumbers(lines, stats, removed);
  if (ocrNoise) removeNoise(lines, stats, removed, rebuilt);
  removeTableOfContents(lines, removed);
}

}  // namespace tarvela::reduce
