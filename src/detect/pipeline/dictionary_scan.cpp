#include "detect/pipeline/dictionary_scan.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_map>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

// Simple case folding of one code point, the comparison of a case-insensitive
// Unicode pattern ("K", "k" and the Kelvin sign alike; "ſ" like "s").
char32_t fold(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

// A letter (any script) or an ASCII digit: what may not touch a match.
bool isWordChar(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9');
  return unicode::isLetter(cp);
}

// One entry ready for matching: its term as folded code points, cut at its
// white-space runs.
struct Prepared {
  std::vector<std::u32string> pieces;
  CategoryCode type;
  size_t nextFree = 0;  // one term's matches do not overlap
};

std::vector<std::u32string> foldedPieces(std::u16string_view term) {
  std::vector<std::u32string> pieces;
  std::u32string current;
  for (size_t pos = 0; pos < term.size();) {
    const CodePoint cp = codePointAt(term, pos);
    pos += static_cast<size_t>(cp.units);
    if (cp.value < 0x10000 && isSpaceChar(static_cast<char16_t>(cp.value))) {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      current += fold(cp.value);
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

// The end of a match of `pieces` at `pos`, or npos: each piece compared
// folded, each gap between pieces one or more white-space characters.
size_t matchAt(std::u16string_view text, size_t pos, const std::vector<std::u32string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      const size_t before = pos;
      while (pos < text.size() && isSpaceChar(text[pos])) ++pos;
      if (pos == before) return std::u16string_view::npos;
    }
    for (char32_t expected : pieces[i]) {
      if (pos >= text.size()) return std::u16string_view::npos;
      const CodePoint cp = codePointAt(text, pos);
      if (fold(cp.value) != expected) return std::u16string_view::npos;
      pos += static_cast<size_t>(cp.units);
    }
  }
  return pos;
}

// Terms are indexed by the first (up to) three folded code points of their
// first piece, packed with one more than each code point so that shorter
// prefixes get keys of their own.
constexpr size_t kKeyLength = 3;

uint64_t keyOf(const char32_t* cps, size_t count) {
  uint64_t key = 0;
  for (size_t i = 0; i < kKeyLength; ++i) key = (key << 21) | (i < count ? static_cast<uint64_t>(cps[i]) + 1 : 0);
  return key;
}

}  // namespace

void scanDictionary(std::u16string_view text, const std::vector<DictionaryEntry>& entries, SpanList& into) {
  std::vector<Prepared> prepared;
  prepared.reserve(entries.size());
  std::unordered_map<uint64_t, std::vector<size_t>> byStart;
  unsigned keyLengths = 0;  // bit n set: some key holds n code points
  // The folded first code points of the terms (within the BMP): most
  // positions are turned away here without a look-up.
  std::vector<bool> mayStart(0x10000, false);
  for (const DictionaryEntry& entry : entries) {
    std::u16string_view term = entry.term;
    while (!term.empty() && isSpaceChar(term.front())) term.remove_prefix(1);
    while (!term.empty() && isSpaceChar(term.back())) term.remove_suffix(1);
    if (term.size() < 2) continue;
    std::vector<std::u32string> pieces = foldedPieces(term);
    if (pieces.empty()) continue;
    const std::u32string& first = pieces.front();
    const size_t length = std::min(first.size(), kKeyLength);
    byStart[keyOf(first.data(), length)].push_back(prepared.size());
    keyLengths |= 1u << length;
    if (first[0] < 0x10000) mayStart[first[0]] = true;
    prepared.push_back(Prepared{std::move(pieces), CategoryCode(entry.type.empty() ? "RISERVATO" : entry.type), 0});
  }
  if (prepared.empty()) return;

  // One pass over the text: a match may start only where no letter or digit
  // stands before, so only those positions are looked up.
  struct Found {
    size_t entry, start, end;
  };
  std::vector<Found> found;
  auto tryAll = [&](const std::vector<size_t>& candidates, size_t pos) {
    for (size_t index : candidates) {
      Prepared& term = prepared[index];
      if (pos < term.nextFree) continue;
      const size_t end = matchAt(text, pos, term.pieces);
      if (end == std::u16string_view::npos || end == pos) continue;
      if (end < text.size() && isWordChar(codePointAt(text, end).value)) continue;
      found.push_back(Found{index, pos, end});
      term.nextFree = end;
    }
  };
  bool afterWordChar = false;
  for (size_t pos = 0; pos < text.size();) {
    const CodePoint cp = codePointAt(text, pos);
    const char32_t first = afterWordChar ? 0 : fold(cp.value);
    if (!afterWordChar && (first >= 0x10000 || mayStart[first])) {
      // The folded prefix at this position, then one look-up per key length in use.
      char32_t prefix[kKeyLength] = {first};
      size_t have = 1;
      for (size_t next = pos + static_cast<size_t>(cp.units); have < kKeyLength && next < text.size(); ++have) {
        const CodePoint following = codePointAt(text, next);
        prefix[have] = fold(following.value);
        next += static_cast<size_t>(following.units);
      }
      for (size_t length = 1; length <= have; ++length) {
        if (!(keyLengths & (1u << length))) continue;
        const auto candidates = byStart.find(keyOf(prefix, length));
        if (candidates != byStart.end()) tryAll(candidates->second, pos);
      }
    }
    afterWordChar = isWordChar(cp.value);
    pos += static_cast<size_t>(cp.units);
  }

  // Entry by entry, each in text order: the order of one search per entry.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.entry < b.entry; });
  into.reserve(into.size() + found.size());
  for (const Found& f : found) into.push_back(makeSpan(prepared[f.entry].type, text, f.start, f.end, kSourceDictionary));
}

}  // namespace tarvela::detect
