// The trim that the combined detection applies to the baseline engine's
// person names: a first word that only opens the sentence is cut off.
//
// A PERSONA span of source "regola" or "coerenza" whose value begins with a
// word of letters (and marks) that is not a given name, followed by spaces or
// tabs and an upper-case letter, loses that first word (and the spaces after
// it) when the word is a connective ("Oggi Mario Rossi" -> "Mario Rossi"), or
// when it is an ordinary word opening a sentence before a name whose rest
// starts with a given name, holds a further word that is neither a given name
// nor a particle, and occurs elsewhere in the text ("Attenzione Mario Rossi"
// when "Mario Rossi" is written elsewhere). Dictionary and supplied spans are
// never trimmed.
//
// Thread-safety: one object per text, used by one thread; never throws.
// REQUIRES: the text outlives the object.
#pragma once

#include <memory>
#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

class BaselinePersonTrim {
 public:
  explicit BaselinePersonTrim(std::u16string_view text);
  ~BaselinePersonTrim();
  BaselinePersonTrim(const BaselinePersonTrim&) = delete;
  BaselinePersonTrim& operator=(const BaselinePersonTrim&) = delete;

  // The span, trimmed when the rule applies; other spans unchanged.
  Span operator()(Span span);

 private:
  // Whether the sentence-start common-word test holds for the word at
  // [wordStart, wordEnd) with the rest of the name at [restStart, restEnd).
  bool commonWordOpensSentence(size_t wordStart, size_t restStart, size_t restEnd);

  std::u16string_view text_;
  // The words of the text, read on first need only (most names need no look).
  std::unique_ptr<ScratchContext> context_;
};

// Every PERSONA span of `spans` passed through the trim.
SpanList trimBaselinePersons(std::u16string_view text, SpanList spans);

}  // namespace tarvela::detect
