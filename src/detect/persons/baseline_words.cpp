/*
 * Splits text into word tokens and works out the classes of a word. Tokens carry offsets only; a
 * word handed to intern gets an index to a record in which the inline flag() of the header stores
 * each answer. compute does the real work and changes no state, so flag() and ordinaryText can
 * share it. The list tests look up a lower-cased copy, while the shape tests take the word as
 * written.
 */
#include "detect/persons/baseline_words.h"

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/persons/words_of_text.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool isLetter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp);
}

bool isUpper(char32_t cp) { return cp < 0x80 ? cp >= 'A' && cp <= 'Z' : unicode::isUpper(cp); }
bool isLower(char32_t cp) { return cp < 0x80 ? cp >= 'a' && cp <= 'z' : unicode::isLower(cp); }

// The end of the run of letters that starts at `pos` (pos itself when none).
size_t letterRunEnd(std::u16string_view text, size_t pos) {
  while (pos < text.size()) {
    if (text[pos] < 0x80) {
      if (!isLetter(text[pos])) break;
      ++pos;
      continue;
    }
    const CodePoint cp = codePointAt(text, pos);
    if (!isLetter(cp.value)) break;
    pos += static_cast<size_t>(cp.units);
  }
  return pos;
}

bool isJoiner(char16_t c) { return c == u'\'' || c == u'\u2019' || c == u'-'; }

// An upper-case letter then a lower-case one, or an upper-case letter, an
// apostrophe and an upper-case letter.
bool capitalisedShape(std::u16string_view w) {
  if (w.empty()) return false;
  const CodePoint first = codePointAt(w, 0);
  if (!isUpper(first.value)) return false;
  const size_t i = static_cast<size_t>(first.units);
  if (i >= w.size()) return false;
  // "D'Amico" passes on the letter after the apostrophe; "D'" and a lone "D" fail.
  if (w[i] == u'\'' || w[i] == u'\u2019') return i + 1 < w.size() && isUpper(codePointAt(w, i + 1).value);
  return isLower(codePointAt(w, i).value);
}

}  // namespace

std::vector<BaselineToken> baselineTokens(std::u16string_view text) {
  std::vector<BaselineToken> tokens;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 0x80 && !isLetter(text[i])) {
      ++i;
      continue;
    }
    const CodePoint cp = codePointAt(text, i);
    if (!isLetter(cp.value)) {
      i += static_cast<size_t>(cp.units);
      continue;
    }
    size_t end = letterRunEnd(text, i);
    // A joiner is taken in only when a letter follows: "D'Amico" grows from end 1 to 7, while
    // "Rossi-" stops before the hyphen.
    while (end + 1 < text.size() && isJoiner(text[end])) {
      const size_t next = letterRunEnd(text, end + 1);
      if (next == end + 1) break;
      end = next;
    }
    tokens.push_back({i, end});
    i = end;
  }
  return tokens;
}

uint32_t BaselineWords::intern(std::u16string_view w) {
  // The index is the size before the push, so it equals the word's place in words_; removing or
  // reordering entries would break the indices already given out.
  auto [it, added] = index_.try_emplace(w, static_cast<uint32_t>(words_.size()));
  if (added) words_.push_back(Word{w, 0, 0});
  return it->second;
}

bool BaselineWords::compute(std::u16string_view w, Flag f) const {
  switch (f) {
    case kCapitalised: return capitalisedShape(w);
    case kInCapitals: return isAllCapsWord(w);
    case kGivenName: return contains(WordList::CommonGivenNames, lowerWord(w));
    case kParticle: return contains(WordList::BaselineSurnameParticles, lowerWord(w));
    case kMajorCity: return contains(WordList::MajorCities, lowerWord(w));
    case kOrdinary: {
      std::u16string lower = lowerWord(w);
      // Only one full stop goes: "spa." is looked up as "spa", but "s.p.a." as "s.p.a".
      if (!lower.empty() && lower.back() == u'.') lower.pop_back();
      return contains(WordList::BaselineInstitutionWords, lower) || quoted_.count(lower) > 0;
    }
  }
  return false;
}

}  // namespace tarvela::detect
