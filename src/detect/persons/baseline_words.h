// Words as the baseline engine's person rules read them.
//
// A baseline token is a run of letters, possibly continued by "'", "’" or "-"
// and a further run ("Rossi", "D'Amico", "Anna-Maria"); combining marks are not
// part of it. BaselineWords classifies words with the baseline word lists:
// - capitalised: an upper-case letter then a lower-case one, or forms such as
//   "D'A";
// - in capitals: at least 2 code units, equal to its upper-case form and
//   different from its lower-case form, beginning with an upper-case letter;
// - given name: lower-cased ("’" as "'") in the common given-name list (no
//   hyphen splitting: "Anna-Maria" is not one);
// - particle: likewise in the baseline surname particles;
// - ordinary: lower-cased, one final full stop removed, in the baseline
//   institution words or in the run's quoted-word set;
// - name-like: capitalised or in capitals, and not ordinary.
// The classes of each distinct word are computed once and remembered.
//
// Thread-safety: one object per baseline run; not shared between threads.
// REQUIRES: the text of every word asked about outlives the object (words are
// remembered by view).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "detect/persons/quoted_words.h"

namespace tarvela::detect {

struct BaselineToken {
  size_t start = 0;
  size_t end = 0;
};

std::vector<BaselineToken> baselineTokens(std::u16string_view text);

class BaselineWords {
 public:
  explicit BaselineWords(QuotedWords quoted) : quoted_(std::move(quoted)) {}

  // The index of a word, for the tests below by index (one lookup per word).
  uint32_t intern(std::u16string_view w);

  bool capitalised(uint32_t w) { return flag(w, kCapitalised); }
  bool inCapitals(uint32_t w) { return flag(w, kInCapitals); }
  bool givenName(uint32_t w) { return flag(w, kGivenName); }
  bool particle(uint32_t w) { return flag(w, kParticle); }
  bool ordinary(uint32_t w) { return flag(w, kOrdinary); }
  bool majorCity(uint32_t w) { return flag(w, kMajorCity); }
  bool nameLike(uint32_t w) { return (capitalised(w) || inCapitals(w)) && !ordinary(w); }

  bool capitalised(std::u16string_view w) { return capitalised(intern(w)); }
  bool inCapitals(std::u16string_view w) { return inCapitals(intern(w)); }
  bool givenName(std::u16string_view w) { return givenName(intern(w)); }
  bool particle(std::u16string_view w) { return particle(intern(w)); }
  bool ordinary(std::u16string_view w) { return ordinary(intern(w)); }
  bool nameLike(std::u16string_view w) { return nameLike(intern(w)); }
  // The ordinary test on a text that is not remembered (for texts that do
  // not outlive this object, such as words joined into a key).
  bool ordinaryText(std::u16string_view text) const { return compute(text, kOrdinary); }

 private:
  enum Flag : uint8_t {
    kCapitalised = 1u << 0,
    kInCapitals = 1u << 1,
    kGivenName = 1u << 2,
    kParticle = 1u << 3,
    kOrdinary = 1u << 4,
    kMajorCity = 1u << 5,
  };
  struct Word {
    std::u16string_view text;
    uint8_t known = 0;
    uint8_t value = 0;
  };
  bool flag(uint32_t w, Flag f) {
    Word& word = words_[w];
    if (!(word.known & f)) {
      word.known |= f;
      if (compute(word.text, f)) word.value |= f;
    }
    return (word.value & f) != 0;
  }
  bool compute(std::u16string_view w, Flag f) const;

  QuotedWords quoted_;
  std::vector<Word> words_;
  std::unordered_map<std::u16string_view, uint32_t> index_;
};

}  // namespace tarvela::detect
