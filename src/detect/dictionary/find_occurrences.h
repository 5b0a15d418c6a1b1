// Occurrences of a user's term in a text, compared the way people read:
// without case, without accents, with curly and straight apostrophes alike.
//
// A text is normalised one character group at a time (a base character and
// the combining marks after it): decomposed, its marks removed, lower-cased,
// "’" and "‘" written as "'". Each normalised position remembers the group it
// came from, so matches are reported as offsets of the original text.
//
// A term matches where its normalised form stands in the normalised text,
// every white-space run of the term standing for one or more white-space
// characters, and the match is neither preceded nor followed by a letter, a
// digit, "'" or "-": "Perù" and "PERÙ" are occurrences of "peru", while
// "Rossi" is not found inside "Rossi-Bianchi". Matches do not overlap.
//
// Thread-safety: pure functions; a NormalisedText is immutable once built
// and may be shared by threads. Never throws except std::bad_alloc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

// The normalised form of a whole value (the comparison key of the review:
// two values are the same item when their normalised forms are equal).
std::u16string normaliseForMatch(std::u16string_view text);

// A text normalised once, to search many terms in it.
class NormalisedText {
 public:
  explicit NormalisedText(std::u16string_view text);

  // Every occurrence of `term` as a Span of `type` with source "dizionario"
  // and its value sliced from the original text. None for a blank term.
  SpanList findOccurrences(std::u16string_view term, std::string_view type) const;

  // findOccurrences for many terms at once, in one pass over the text: the
  // occurrences of every term, each term's own matches not overlapping
  // (as separate calls would give), ordered by start.
  struct Term {
    std::u16string value;
    CategoryCode type;
  };
  SpanList findEach(const std::vector<Term>& terms) const;

  // findEach with each occurrence's term: the index of the term in `terms`
  // and the occurrence's range in the original text, ordered by start.
  struct Occurrence {
    size_t term;
    size_t start;
    size_t end;
  };
  std::vector<Occurrence> findEachRange(const std::vector<Term>& terms) const;

  const std::u16string& normalised() const noexcept { return normalised_; }

 private:
  std::u16string_view text_;     // REQUIRES: the original outlives this object
  std::u16string normalised_;
  std::vector<uint32_t> groupStart_;  // per normalised unit: start of its group in the text
  std::vector<uint32_t> groupEnd_;    // per normalised unit: end of its group in the text
};

// findOccurrences on a text normalised for this one search.
SpanList findOccurrences(std::u16string_view text, std::u16string_view term, std::string_view type);

}  // namespace tarvela::detect
