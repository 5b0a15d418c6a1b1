/*
 * Splits text into word tokens and answers questions about each distinct word. One scanner finds
 * the token bounds for both public tokenizing functions; tokenize also interns each token, so that
 * equal spellings share one table entry. The table's flag() calls compute the first time a class
 * is asked for, and compute picks the shape test, word list or regex that decides it. The
 * character helpers settle ASCII by range checks and consult the Unicode functions only for the
 * rest.
 */
#include "detect/persons/words_of_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/companies/company_words.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool isAscii(std::u16string_view s) {
  for (char16_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Marks count here but not in letter(): a token may contain a combining accent but cannot begin
// with one.
bool letterOrMark(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp) || unicode::isMark(cp);
}

bool letter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp);
}

bool upper(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
  return unicode::isUpper(cp);
}

bool lowerCase(char32_t cp) {
  if (cp < 0x80) return cp >= 'a' && cp <= 'z';
  return unicode::isLower(cp);
}

// Each regex is built once and shared by later calls. titleRolePattern() has to keep its
// alternatives inside a group, since a bare | would tie ^ to the first branch and $ to the last.
const Regex& titleWholeRegex(bool ignoreCase) {
  static const Regex exact(u"^" + std::u16string(titleRolePattern()) + u"$");
  static const Regex caseless(u"^" + std::u16string(titleRolePattern()) + u"$", Regex::kIgnoreCase);
  return ignoreCase ? caseless : exact;
}

// The first lower-case letter settles the answer, so "McDonald" passes whatever follows the c. An
// apostrophe right after the initial needs a capital behind it: "D'Amico" passes, "D'amico" does
// not. "ROSSI" fails at the O, and a lone "A" fails because nothing follows it.
bool capitalisedShape(std::u16string_view w) {
  if (w.empty()) return false;
  CodePoint first = codePointAt(w, 0);
  if (!upper(first.value)) return false;
  size_t i = static_cast<size_t>(first.units);
  if (i < w.size() && (w[i] == u'\'' || w[i] == u'\u2019')) {
    return i + 1 < w.size() && upper(codePointAt(w, i + 1).value);
  }
  while (i < w.size()) {
    CodePoint cp = codePointAt(w, i);
    if (lowerCase(cp.value)) return true;
    if (cp.value < 0x80 || !unicode::isMark(cp.value)) return false;
    i += static_cast<size_t>(cp.units);
  }
  return false;
}

// In ASCII words apostrophes and hyphens are allowed, so "D'AMICO" passes. Other words must equal
// their upper-case form and also differ from their lower-case form, which rules out text without
// case.
bool allCapsShape(std::u16string_view w) {
  if (w.size() < 2 || !upper(codePointAt(w, 0).value)) return false;
  if (isAscii(w)) {
    bool hasUpper = false;
    for (char16_t c : w) {
      if (c >= 'a' && c <= 'z') return false;
      hasUpper = hasUpper || (c >= 'A' && c <= 'Z');
    }
    return hasUpper;
  }
  return unicode::toUpper(w) == w && unicode::toLower(w) != w;
}

// The prefix is matched in lower case only: "al-Rashid" passes and "Al-Rashid" does not, though
// the latter already counts as starting with a capital.
bool arabicPrefixShape(std::u16string_view w) {
  for (std::u16string_view prefix : {std::u16string_view(u"al-"), std::u16string_view(u"el-"),
                                     std::u16string_view(u"bin-")}) {
    if (w.size() > prefix.size() && w.substr(0, prefix.size()) == prefix) {
      return upper(codePointAt(w, prefix.size()).value);
    }
  }
  return false;
}

// The array must be in ascending code-unit order; an entry added out of place can make the search
// miss words.
template <size_t N>
bool inSorted(std::u16string_view w, const std::array<std::u16string_view, N>& words) {
  return std::binary_search(words.begin(), words.end(), w);
}

}  // namespace

// The ASCII branch needs no apostrophe step, because ’ is not ASCII. "D’Amico" and "D'Amico"
// therefore both give the key "d'amico".
std::u16string lowerWord(std::u16string_view word) {
  std::u16string out;
  if (isAscii(word)) {
    out.assign(word);
    for (char16_t& c : out) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return out;
  }
  out = unicode::toLower(word);
  for (char16_t& c : out) {
    if (c == u'\u2019') c = u'\'';
  }
  return out;
}

bool isCapitalisedWord(std::u16string_view word) { return capitalisedShape(word); }
bool isAllCapsWord(std::u16string_view word) { return allCapsShape(word); }

// Tokens never include a full stop, so "Dott." in a text arrives here as "Dott"; the second try
// with a dot lets it match a pattern that requires one. Words over 24 units are refused before any
// regex runs.
bool isTitleRoleWord(std::u16string_view word, bool ignoreCase, bool orWithDot) {
  if (word.empty() || word.size() > 24) return false;
  const Regex& re = titleWholeRegex(ignoreCase);
  if (re.test(word)) return true;
  if (!orWithDot) return false;
  std::u16string dotted(word);
  dotted += u'.';
  return re.test(dotted);
}

// The size of words_ is the index the new entry will get; for a known word try_emplace leaves the
// stored index alone. Adding a word can move the entries in memory, so a view obtained from
// lower() must not be kept across this call.
uint32_t WordTable::intern(std::u16string_view word) {
  auto [it, added] = index_.try_emplace(word, static_cast<uint32_t>(words_.size()));
  if (added) words_.push_back(Word{word, lowerWord(word), 0, 0});
  return it->second;
}

uint32_t WordTable::find(std::u16string_view word) const {
  auto it = index_.find(word);
  return it == index_.end() ? npos : it->second;
}

bool WordTable::compute(const Word& word, Flag f) {
  const std::u16string_view w = word.text;
  const std::u16string_view lower = word.lower;
  switch (f) {
    case kCapitalised: return capitalisedShape(w);
    case kAllCaps: return allCapsShape(w);
    case kUpperStart: return !w.empty() && upper(codePointAt(w, 0).value);
    case kArabicPrefix: return arabicPrefixShape(w);
    case kParticle: return contains(WordList::SurnameParticles, lower);
    case kGivenName: return isGivenName(w);
    case kInstitution: {
      // One trailing full stop is dropped so that an abbreviated form is looked up without it.
      std::u16string_view key = lower;
      if (!key.empty() && key.back() == u'.') key.remove_suffix(1);
      return contains(WordList::InstitutionWords, key);
    }
    case kOrdinary: return contains(WordList::OrdinaryWords, lower);
    case kMajorCity: return contains(WordList::MajorCities, lower);
    case kCompanyStop: return isCompanyStopWord(lower);
    case kTitleWord: return isTitleRoleWord(w, true);
    case kTitleWordAsWritten: return isTitleRoleWord(w, false);
    case kLineStop: {
      static constexpr std::array<std::u16string_view, 13> kWords = {
          u"conclusioni", u"coordinate", u"date",     u"depositata", u"depositato", u"firma",   u"intermediario",
          u"lotto",       u"luogo",      u"ricorso",  u"service",    u"tel",        u"telefono"};
      return inSorted(lower, kWords);
    }
    case kBirthWord: {
      static constexpr std::array<std::u16string_view, 8> kWords = {
          u"born", u"domiciliata", u"domiciliato", u"nata", u"nate", u"nati", u"nato", u"residente"};
      return inSorted(lower, kWords);
    }
    case kJoiningParticle: {
      static constexpr std::array<std::u16string_view, 12> kWords = {
          u"da", u"dal", u"dalla", u"de", u"del", u"dell", u"della", u"dello", u"di", u"la", u"li", u"lo"};
      return inSorted(lower, kWords);
    }
    case kOrganisation: {
      static const Regex re(
          "^(?:associazion[ei]|ent[ei]|consorzi[oa]|union[ei]?|nations?|organizations?|organisations?|solicitor|"
          "assicurazion[ei]|assicuratrice|mutua|group|holding|insurance|bank|foundation|rights|aid|counsel|receiver|"
          "prosecutor|comitat[oi]|commissions?|commission[ei]|services?|servizi[oi]|agenc(?:y|ies)|agenzi[ae]|"
          "authorit(?:y|ies)|autorit[àa]|councils?|consigli[oi]|federazion[ei]|federations?|ministr(?:y|ies)|"
          "minister[oi]|departments?|dipartiment[oi]|institut(?:e|es|o|i)|istitut[oi]|universit(?:y|ies|à)|boards?)$",
          Regex::kIgnoreCase);
      // The length test spares long words the regex. The longest forms listed have 13 letters, so
      // an addition of more than 16 would need a higher limit.
      return w.size() <= 16 && re.test(w);
    }
  }
  // Every flag above returns from its own case; a new flag without one would end here and read as
  // false.
  return false;
}

namespace {

// Calls visit(start, end) for every token of `text`.
template <class Visit>
void forEachToken(std::u16string_view text, Visit visit) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    char16_t c = text[i];
    // Fast skip of ASCII characters that cannot start a token.
    if (c < 0x80 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++i;
      continue;
    }
    CodePoint cp = codePointAt(text, i);
    if (!letter(cp.value)) {
      i += static_cast<size_t>(cp.units);
      continue;
    }
    const size_t start = i;
    i += static_cast<size_t>(cp.units);
    // Each round takes a run of letters and marks, then goes on only if a single joiner has
    // another letter or mark behind it. "Anna-Maria l'" gives [0,10) and [11,12): the hyphen
    // joins, the final apostrophe is left out. "Rossi--Bianchi" gives two tokens.
    while (true) {
      while (i < n) {
        const char16_t d = text[i];
        if (d < 0x80) {
          if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'))) break;
          ++i;
          continue;
        }
        CodePoint next = codePointAt(text, i);
        if (!letterOrMark(next.value)) break;
        i += static_cast<size_t>(next.units);
      }
      // An inner apostrophe or hyphen joins when letters or marks follow it.
      if (i + 1 < n && (text[i] == u'\'' || text[i] == u'\u2019' || text[i] == u'-') &&
          letterOrMark(codePointAt(text, i + 1).value)) {
        ++i;
        continue;
      }
      break;
    }
    visit(start, i);
  }
}

}  // namespace

// Existing contents of out are kept, and new words get indices in order of first appearance.
void tokenize(std::u16string_view text, WordTable& words, std::vector<Token>& out) {
  forEachToken(text, [&](size_t start, size_t end) {
    out.push_back(Token{static_cast<uint32_t>(start), static_cast<uint32_t>(end),
                        words.intern(text.substr(start, end - start))});
  });
}

// Uses the same scanner as tokenize, so for the same text the two results agree entry by entry.
std::vector<std::pair<uint32_t, uint32_t>> tokenBounds(std::u16string_view text) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  forEachToken(text, [&](size_t start, size_t end) {
    out.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
  });
  return out;
}

}  // namespace tarvela::detect
