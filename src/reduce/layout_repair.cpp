#include "reduce/layout_repair.h"

#include <algorithm>
#include <string_view>

#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {
namespace {

bool isSmallLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFF); }

bool isHorizontalSpace(char16_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

bool readsOnFrom(std::u16string_view line) {
  return !line.empty() && !endsWithAny(line, u".:;!?|>#-*") && !startsWithBlockMarker(line);
}

bool readsOnInto(std::u16string_view next) {
  if (next.empty() || startsWithBlockMarker(next)) return false;
  char16_t c = next.front();
  return isSmallLetter(c) || (c >= '0' && c <= '9') || c == '(' || c == u'«' || c == '"';
}

}  // namespace

void joinHyphenatedBreaks(std::u16string& text, int& joins) {
  // Reading at r and writing at w <= r: positions from r on still hold the
  // original text.
  const size_t n = text.size();
  size_t w = 0;
  size_t consumedTo = 0;  // a join may not reuse a letter taken by the previous one
  for (size_t r = 0; r < n;) {
    if (text[r] == '-' && r + 2 < n && text[r + 1] == '\n' && r > 0 && r - 1 >= consumedTo &&
        isSmallLetter(text[r - 1]) && isSmallLetter(text[r + 2])) {
      r += 2;
      consumedTo = r + 1;
      ++joins;
      continue;
    }
    text[w++] = text[r++];
  }
  text.resize(w);
}

void normaliseSpaces(std::u16string& text) {
  const size_t n = text.size();
  size_t w = 0;
  for (size_t r = 0; r < n;) {
    if (!isHorizontalSpace(text[r])) {
      text[w++] = text[r++];
      continue;
    }
    while (r < n && isHorizontalSpace(text[r])) ++r;
    bool beforeBreak = r < n && text[r] == '\n';
    bool afterBreak = w > 0 && text[w - 1] == '\n';
    if (!beforeBreak && !afterBreak) text[w++] = u' ';
  }
  text.resize(w);
}

void unwrapLines(std::u16string& text) {
  // Only line feeds change (to spaces), so every line keeps its place and the
  // lines compared are always the original ones.
  std::u16string_view all(text);
  size_t lineStart = 0;
  for (size_t br = all.find(u'\n'); br != std::u16string_view::npos; br = all.find(u'\n', lineStart)) {
    size_t nextEnd = all.find(u'\n', br + 1);
    std::u16string_view line = all.substr(lineStart, br - lineStart);
    std::u16string_view next = all.substr(br + 1, (nextEnd == std::u16string_view::npos ? all.size() : nextEnd) - br - 1);
    bool join = readsOnFrom(line) && readsOnInto(next);
    lineStart = br + 1;
    if (join) text[br] = u' ';
  }
  text.resize(trimEndView(text).size());
}

void collapseBlankLines(std::u16string& text) {
  const size_t n = text.size();
  size_t w = 0;
  for (size_t r = 0; r < n;) {
    if (text[r] != '\n') {
      text[w++] = text[r++];
      continue;
    }
    size_t run = 0;
    while (r < n && text[r] == '\n') {
      ++run;
      ++r;
    }
    for (size_t k = 0; k < std::min<size_t>(run, 2); ++k) text[w++] = u'\n';
  }
  text.resize(w);
}

}  // namespace tarvela::reduce
