#include "reduce/text_lines.h"

#include "core/unicode.h"

namespace tarvela::reduce {
namespace {

// The trimmed text with every white-space run collapsed to one space (and, for
// the key form, every run of ASCII digits to "#"), lower-cased. Pure ASCII
// lines, the great majority, are lowered here without calling into ICU.
std::u16string collapsedLower(std::u16string_view line, bool digitsToHash) {
  std::u16string_view t = trimView(line);
  std::u16string out;
  out.reserve(t.size());
  bool ascii = true;
  for (size_t i = 0; i < t.size();) {
    char16_t c = t[i];
    if (isSpaceUnit(c)) {
      while (i < t.size() && isSpaceUnit(t[i])) ++i;
      out += u' ';
    } else if (digitsToHash && c >= '0' && c <= '9') {
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
      out += u'#';
    } else {
      if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c + ('a' - 'A'));
      if (c >= 0x80) ascii = false;
      out += c;
      ++i;
    }
  }
  return ascii ? out : unicode::toLower(out);
}

}  // namespace

bool isSpaceUnit(char16_t c) noexcept {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return unicode::isWhiteSpace(c);
}

std::u16string_view trimView(std::u16string_view text) noexcept {
  size_t b = 0;
  while (b < text.size() && isSpaceUnit(text[b])) ++b;
  return trimEndView(text.substr(b));
}

std::u16string_view trimEndView(std::u16string_view text) noexcept {
  size_t e = text.size();
  while (e > 0 && isSpaceUnit(text[e - 1])) --e;
  return text.substr(0, e);
}

std::u16string plainForm(std::u16string_view line) { return collapsedLower(line, false); }

std::u16string keyForm(std::u16string_view line) { return collapsedLower(line, true); }

bool startsWithSmallLetter(std::u16string_view text) noexcept {
  if (text.empty()) return false;
  char16_t c = text.front();
  return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFF);
}

bool endsWithAny(std::u16string_view text, std::u16string_view chars) noexcept {
  return !text.empty() && chars.find(text.back()) != std::u16string_view::npos;
}

std::vector<std::u16string_view> splitAtBlankLines(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\n') {
      size_t end = i;
      while (i < text.size() && text[i] == '\n') ++i;
      pieces.push_back(text.substr(start, end - start));
      start = i;
    } else {
      ++i;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::u16string_view> splitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace tarvela::reduce
