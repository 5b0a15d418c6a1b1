// The words of one text and what person-name rules need to know about them.
//
// A token is a maximal match of \p{L}[\p{L}\p{M}]*(?:['’-][\p{L}\p{M}]+)*
// ("Rossi", "D'Amico", "Anna-Maria"). The token list of a text is computed
// once; every distinct token text is interned once, and its word classes
// (capitalised, all capitals, particle, given name, institution word, …) are
// computed on first use and remembered, so a word that occurs ten thousand
// times is classified once.
//
// Word comparisons here follow the main engine's person rules: the word
// lower-cased (full Unicode mapping) with "’" read as "'" — no NFC (the
// given-name test, which normalises itself, excepted).
//
// Thread-safety: one object per detection run; not shared between threads.
// REQUIRES: the text outlives the object (tokens and words are views into it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvela::detect {

struct Token {
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t word = 0;  // index in the WordTable

  size_t length() const noexcept { return end - start; }
};

// The classes of one distinct word; each is computed on first use.
class WordTable {
 public:
  // Returns the word's index; the view must stay valid as long as the table.
  uint32_t intern(std::u16string_view word);
  // The index of a word already interned, or npos.
  static constexpr uint32_t npos = UINT32_MAX;
  uint32_t find(std::u16string_view word) const;

  std::u16string_view text(uint32_t w) const { return words_[w].text; }
  // Lower-cased with "’" as "'" (the key of the person rules' list lookups).
  std::u16string_view lower(uint32_t w) const { return words_[w].lower; }

  // An upper-case letter then a lower-case one (marks between allowed), or
  // forms such as "D'A".
  bool capitalised(uint32_t w) { return flag(w, kCapitalised); }
  // At least 2 code units, equal to its upper-case form and different from its
  // lower-case form, beginning with an upper-case letter.
  bool allCaps(uint32_t w) { return flag(w, kAllCaps); }
  // Begins with an upper-case letter.
  bool upperStart(uint32_t w) { return flag(w, kUpperStart); }
  // Begins with "al-", "el-" or "bin-" followed by an upper-case letter.
  bool arabicPrefix(uint32_t w) { return flag(w, kArabicPrefix); }
  bool particle(uint32_t w) { return flag(w, kParticle); }
  bool givenName(uint32_t w) { return flag(w, kGivenName); }
  bool institution(uint32_t w) { return flag(w, kInstitution); }
  bool ordinary(uint32_t w) { return flag(w, kOrdinary); }
  bool majorCity(uint32_t w) { return flag(w, kMajorCity); }
  bool companyStop(uint32_t w) { return flag(w, kCompanyStop); }
  // The whole word (or the word with "." added) matches the title and role
  // pattern: case-insensitively ("AVVOCATO", "dott", "Ctu"), or as written
  // ("Avvocato", "Dott", "CTU"; the pattern allows either case of most
  // first letters).
  bool titleWord(uint32_t w) { return flag(w, kTitleWord); }
  bool titleWordAsWritten(uint32_t w) { return flag(w, kTitleWordAsWritten); }
  // An organisation word of the person-name scan ("associazione", "bank", "ministero" …).
  bool organisation(uint32_t w) { return flag(w, kOrganisation); }

  // Small word sets of the person rules, by lower-cased word:
  // "tel", "telefono", "coordinate", "luogo", "firma", … (a name never runs on
  // to the next line into them);
  bool lineStop(uint32_t w) { return flag(w, kLineStop); }
  // "nato", "nata", "nati", "nate", "born", "residente", "domiciliato", "domiciliata";
  bool birthWord(uint32_t w) { return flag(w, kBirthWord); }
  // "lo", "la", "li", "de", "del", "della", "dello", "dell", "di", "da", "dal", "dalla";
  bool joiningParticle(uint32_t w) { return flag(w, kJoiningParticle); }

  size_t size() const noexcept { return words_.size(); }

 private:
  enum Flag : uint32_t {
    kCapitalised = 1u << 0,
    kAllCaps = 1u << 1,
    kUpperStart = 1u << 2,
    kArabicPrefix = 1u << 3,
    kParticle = 1u << 4,
    kGivenName = 1u << 5,
    kInstitution = 1u << 6,
    kOrdinary = 1u << 7,
    kMajorCity = 1u << 8,
    kCompanyStop = 1u << 9,
    kTitleWord = 1u << 10,
    kOrganisation = 1u << 11,
    kTitleWordAsWritten = 1u << 12,
    kLineStop = 1u << 13,
    kBirthWord = 1u << 14,
    kJoiningParticle = 1u << 15,
  };
  struct Word {
    std::u16string_view text;
    std::u16string lower;
    uint32_t known = 0;  // flags computed
    uint32_t value = 0;  // their values
  };
  bool flag(uint32_t w, Flag f) {
    Word& word = words_[w];
    if (!(word.known & f)) {
      word.known |= f;
      if (compute(word, f)) word.value |= f;
    }
    return (word.value & f) != 0;
  }
  static bool compute(const Word& word, Flag f);

  struct ViewHash {
    size_t operator()(std::u16string_view v) const noexcept { return std::hash<std::u16string_view>{}(v); }
  };
  std::vector<Word> words_;
  std::unordered_map<std::u16string_view, uint32_t, ViewHash> index_;
};

// Appends the tokens of `text` to `out`, interning their words in `words`.
void tokenize(std::u16string_view text, WordTable& words, std::vector<Token>& out);

// The [start, end) bounds of the tokens of `text`, without interning.
std::vector<std::pair<uint32_t, uint32_t>> tokenBounds(std::u16string_view text);

// Lower-cased (full Unicode mapping) with "’" replaced by "'".
std::u16string lowerWord(std::u16string_view word);

// True when the word matches the title and role pattern as a whole ("Dott.",
// "Giudice", "P.M."), or with `orWithDot` when the word followed by "." does
// ("Avv", "Dott"); case-insensitively when `ignoreCase`.
bool isTitleRoleWord(std::u16string_view word, bool ignoreCase, bool orWithDot = true);

// Word shapes of the person rules (see WordTable::capitalised and allCaps).
bool isCapitalisedWord(std::u16string_view word);
bool isAllCapsWord(std::u16string_view word);

}  // namespace tarvela::detect
