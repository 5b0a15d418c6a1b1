#include "reduce/text_lines.h"

#include "core/unicode.h"

namespace tarvela::reduce {
namespace {

// The lower case of a unit whose full lower-case mapping is one unit and
// needs no context (ASCII, Latin-1, general punctuation); -1 for any other.
int simpleLower(char16_t c) noexcept {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c < 0xC0) return c;
  if (c <= 0xFF) return c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  if (c >= 0x2000 && c <= 0x206F) return c;
  return -1;
}

// Calls emit(unit) for every unit of the trimmed text with each white-space
// run collapsed to one space (and, for the key form, each run of ASCII
// digits to "#"), lower-cased. Returns false as soon as a character needs
// ICU to be lowered (what was emitted so far is then to be discarded).
template <class Emit>
bool emitSimpleForm(std::u16string_view line, bool digitsToHash, Emit&& emit) {
  const std::u16string_view t = trimView(line);
  for (size_t i = 0; i < t.size();) {
    const char16_t c = t[i];
    if (isSpaceUnit(c)) {
      while (i < t.size() && isSpaceUnit(t[i])) ++i;
      emit(u' ');
    } else if (digitsToHash && c >= '0' && c <= '9') {
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
      emit(u'#');
    } else {
      const int lower = simpleLower(c);
      if (lower < 0) return false;
      emit(static_cast<char16_t>(lower));
      ++i;
    }
  }
  return true;
}

// The form of a line. Lines of ASCII, Latin-1 and punctuation, nearly all,
// are lowered here; any other is collapsed first and lowered through ICU as
// a whole (full case mapping may look at neighbouring letters).
std::u16string collapsedLower(std::u16string_view line, bool digitsToHash) {
  std::u16string out;
  out.reserve(line.size());
  if (emitSimpleForm(line, digitsToHash, [&](char16_t c) { out += c; })) return out;
  out.clear();
  const std::u16string_view t = trimView(line);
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
      out += c;
      ++i;
    }
  }
  return unicode::toLower(out);
}

uint64_t hashUnits(uint64_t h, char16_t c) noexcept { return (h ^ c) * 0x100000001B3ull; }
constexpr uint64_t kHashSeed = 0xCBF29CE484222325ull;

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

PlainKey plainKey(std::u16string_view line) {
  PlainKey key{kHashSeed, 0};
  if (emitSimpleForm(line, false, [&](char16_t c) {
        key.hash = hashUnits(key.hash, c);
        ++key.length;
      })) {
    return key;
  }
  key = {kHashSeed, 0};
  for (char16_t c : plainForm(line)) {
    key.hash = hashUnits(key.hash, c);
    ++key.length;
  }
  return key;
}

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
