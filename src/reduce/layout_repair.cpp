#include "reduce/layout_repair.h"

#include <vector>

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

std::u16string joinHyphenatedBreaks(std::u16string_view text, int& joins) {
  std::u16string out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t consumedTo = 0;  // a match may not reuse a letter taken by the previous one
  for (size_t p = text.find(u"-\n"); p != std::u16string_view::npos; p = text.find(u"-\n", p + 1)) {
    if (p == 0 || p - 1 < consumedTo || p + 2 >= text.size()) continue;
    if (!isSmallLetter(text[p - 1]) || !isSmallLetter(text[p + 2])) continue;
    out.append(text.substr(copied, p - copied));
    copied = p + 2;
    consumedTo = p + 3;
    ++joins;
  }
  out.append(text.substr(copied));
  return out;
}

std::u16string normaliseSpaces(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t run = i;
    while (run < text.size() && !isHorizontalSpace(text[run])) ++run;
    out.append(text.substr(i, run - i));
    if (run == text.size()) break;
    i = run;
    while (i < text.size() && isHorizontalSpace(text[i])) ++i;
    bool beforeBreak = i < text.size() && text[i] == '\n';
    bool afterBreak = !out.empty() && out.back() == '\n';
    if (!beforeBreak && !afterBreak) out += u' ';
  }
  return out;
}

std::u16string unwrapLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines = splitLines(text);
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    out.append(lines[i]);
    if (i + 1 == lines.size()) break;
    out += readsOnFrom(lines[i]) && readsOnInto(lines[i + 1]) ? u' ' : u'\n';
  }
  out.resize(trimEndView(out).size());
  return out;
}

std::u16string collapseBlankLines(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\n') {
      out += text[i++];
      continue;
    }
    size_t run = 0;
    while (i < text.size() && text[i] == '\n') {
      ++run;
      ++i;
    }
    out.append(run >= 3 ? 2 : run, u'\n');
  }
  return out;
}

}  // namespace tarvela::reduce
