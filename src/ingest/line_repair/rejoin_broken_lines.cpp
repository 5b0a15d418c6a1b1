#include "ingest/line_repair/rejoin_broken_lines.h"

#include <utility>
#include <vector>

#include "core/regex.h"

namespace tarvela {
namespace {

// An address up to the break (local part, "@", complete domain labels, a
// partial label, an optional trailing "." or "-"), then the rest of the
// domain on the next line, which must end in a top-level label of letters.
// Tried only on the few short windows around an "@" that the scan below finds.
const Regex& brokenEmail() {
  static const Regex re(
      "(?<![A-Za-z0-9._%+-])([A-Za-z0-9._%+-]+@(?:[A-Za-z0-9-]+\\.)*[A-Za-z0-9-]*[.-]?)"
      "[ \\t]*\\n[ \\t]*([A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})");
  return re;
}

bool isAsciiAlnum(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isLocalPartUnit(char16_t c) {
  return isAsciiAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool isDomainUnit(char16_t c) { return isAsciiAlnum(c) || c == '.' || c == '-'; }
bool isBlank(char16_t c) { return c == ' ' || c == '\t'; }
// A lower-case letter a–z or à–ÿ (U+00E0 to U+00FF).
bool isSmallLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFF); }

using Gaps = std::vector<std::pair<size_t, size_t>>;  // [from, to), in order, not overlapping

void removeGaps(std::u16string& text, const Gaps& gaps) {
  if (gaps.empty()) return;
  size_t w = 0;
  size_t r = 0;
  for (const auto& [from, to] : gaps) {
    std::char_traits<char16_t>::move(text.data() + w, text.data() + r, from - r);
    w += from - r;
    r = to;
  }
  std::char_traits<char16_t>::move(text.data() + w, text.data() + r, text.size() - r);
  text.resize(w + text.size() - r);
}

// Addresses broken at a line break. A match starts where a run of
// local-part characters ending at an "@" starts (the look-behind allows no
// earlier start) and ends within the run of domain characters on the next
// line, so each "@" gives one short window to try the pattern on, left to
// right, skipping windows that begin inside the previous match.
void joinBrokenAddresses(std::u16string& text) {
  const size_t n = text.size();
  Gaps gaps;
  size_t taken = 0;  // end of the previous match
  for (size_t at = text.find(u'@'); at != std::u16string::npos; at = text.find(u'@', at + 1)) {
    size_t start = at;
    while (start > 0 && isLocalPartUnit(text[start - 1])) --start;
    if (start == at || start < taken) continue;
    size_t p = at + 1;
    while (p < n && isDomainUnit(text[p])) ++p;
    while (p < n && isBlank(text[p])) ++p;
    if (p == n || text[p] != '\n') continue;
    ++p;
    while (p < n && isBlank(text[p])) ++p;
    while (p < n && isDomainUnit(text[p])) ++p;
    const std::optional<Regex::Match> m = brokenEmail().matchAt(std::u16string_view(text).substr(start, p - start), 0);
    if (!m) continue;
    gaps.emplace_back(start + m->groupEnd(1), start + m->groupStart(2));
    taken = start + m->end;
  }
  removeGaps(text, gaps);
}

// Words hyphenated at a line break: a small letter, "-", spaces or tabs, the
// line feed, spaces or tabs and a small letter. Each match holds one line
// feed and starts at the letter before its hyphen, so the line feeds in
// order give the matches in order; a match may not start on the letter that
// ended the previous one.
void joinHyphenatedWords(std::u16string& text) {
  const size_t n = text.size();
  Gaps gaps;
  size_t taken = 0;
  for (size_t q = text.find(u'\n'); q != std::u16string::npos; q = text.find(u'\n', q + 1)) {
    size_t hyphen = q;
    while (hyphen > 0 && isBlank(text[hyphen - 1])) --hyphen;
    if (hyphen < 2 || text[--hyphen] != '-' || !isSmallLetter(text[hyphen - 1]) || hyphen - 1 < taken) continue;
    size_t next = q + 1;
    while (next < n && isBlank(text[next])) ++next;
    if (next == n || !isSmallLetter(text[next])) continue;
    gaps.emplace_back(hyphen, next);
    taken = next + 1;
  }
  removeGaps(text, gaps);
}

}  // namespace

void rejoinBrokenLinesInPlace(std::u16string& text) {
  joinBrokenAddresses(text);
  joinHyphenatedWords(text);
}

std::u16string rejoinBrokenLines(std::u16string_view text) {
  std::u16string joined(text);
  rejoinBrokenLinesInPlace(joined);
  return joined;
}

}  // namespace tarvela
