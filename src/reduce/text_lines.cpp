#include "reduce/text_lines.h"

#include "core/unicode.h"

namespace tarvela::reduce {
namespace {

// How the form of a line treats a unit of U+0000 to U+00FF: white space, an
// ASCII digit, or any other unit with its lower case (its full lower-case
// mapping is one unit and needs no context).
struct LatinUnits {
  enum Kind : uint8_t { other, space, digit };
  Kind kind[256];
  char16_t lower[256];
  LatinUnits() {
    for (char16_t c = 0; c < 256; ++c) {
      kind[c] = c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 ? space : c >= '0' && c <= '9' ? digit : other;
      lower[c] = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 0x20) : c;
    }
  }
};
const LatinUnits kLatin;

// Calls emit(unit) for every unit of the trimmed text with each white-space
// run collapsed to one space (and, for the key form, each run of ASCII
// digits to "#"), lower-cased. Returns false as soon as a character needs
// ICU to be lowered (what was emitted so far is then to be discarded):
// only units of ASCII, Latin-1 and general punctuation (U+2000 to U+206F)
// are lowered here.
template <class Emit>
bool emitSimpleForm(std::u16string_view line, bool digitsToHash, Emit&& emit) {
  const std::u16string_view t = trimView(line);
  const char16_t* p = t.data();
  const char16_t* const end = p + t.size();
  auto kindOf = [](char16_t c) {
    if (c < 0x100) return kLatin.kind[c];
    return unicode::isWhiteSpace(c) ? LatinUnits::space : LatinUnits::other;
  };
  while (p < end) {
    const char16_t c = *p;
    const LatinUnits::Kind kind = kindOf(c);
    if (kind == LatinUnits::space) {
      while (p < end && kindOf(*p) == LatinUnits::space) ++p;
      emit(u' ');
    } else if (kind == LatinUnits::digit && digitsToHash) {
      while (p < end && *p >= '0' && *p <= '9') ++p;
      emit(u'#');
    } else {
      if (c < 0x100) {
        emit(kLatin.lower[c]);
      } else if (c >= 0x2000 && c <= 0x206F) {
        emit(c);
      } else {
        return false;
      }
      ++p;
    }
  }
  return true;
}

// The form of a line. Lines of ASCII, Latin-1 and punctuation, nearly all,
// are lowered here; any other is collapsed first and lowered through ICU as
// a whole (full case mapping may look at neighbouring letters).
std::u16string collapsedLower(std::u16string_view line, bool digitsToHash) {
  // On the simple path every unit written stands for at least one read.
  std::u16string out(line.size(), u'\0');
  char16_t* w = out.data();
  if (emitSimpleForm(line, digitsToHash, [&](char16_t c) { *w++ = c; })) {
    out.resize(static_cast<size_t>(w - out.data()));
    return out;
  }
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

// A hash of a form taken four units at a time; the multiplications form one
// chain per word rather than per unit.
class FormHash {
 public:
  void add(char16_t c) noexcept {
    word_ = word_ << 16 | c;
    if ((++length_ & 3) == 0) {
      mix(word_);
      word_ = 0;
    }
  }
  PlainKey key() noexcept {
    mix(word_ ^ (static_cast<uint64_t>(length_) << 48));
    return {hash_ ^ (hash_ >> 31), length_};
  }

 private:
  void mix(uint64_t w) noexcept {
    hash_ = (hash_ ^ w) * 0x9FB21C651E98DF25ull;
    hash_ ^= hash_ >> 29;
  }
  uint64_t hash_ = 0xCBF29CE484222325ull;
  uint64_t word_ = 0;
  size_t length_ = 0;
};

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

namespace {

PlainKey formKey(std::u16string_view line, bool digitsToHash) {
  FormHash hash;
  if (emitSimpleForm(line, digitsToHash, [&](char16_t c) { hash.add(c); })) return hash.key();
  FormHash full;
  for (char16_t c : collapsedLower(line, digitsToHash)) full.add(c);
  return full.key();
}

}  // namespace

PlainKey plainKey(std::u16string_view line) { return formKey(line, false); }

PlainKey keyFormKey(std::u16string_view line) { return formKey(line, true); }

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

void splitPageLines(std::u16string_view page, std::vector<std::u16string_view>& lines) {
  lines.clear();
  size_t start = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const char16_t c = page[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(page.substr(start, i - start));
    if (c == '\r' && i + 1 < page.size() && page[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(page.substr(start));
}

}  // namespace tarvela::reduce
