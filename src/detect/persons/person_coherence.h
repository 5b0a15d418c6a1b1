// Person coherence: every further occurrence of a name already found.
//
// For each distinct PERSONA value, the name is split into given names and
// surname, and the forms under which it may recur are collected: the value,
// "given surname" and "surname given", the surname alone (its last word too
// when the surname has several), the part from a particle on ("De Luca" from
// "Maria De Luca"), each as written, in capitals and with only its first
// letters kept as written. A word trie of these forms is walked once over the
// text's tokens, keeping the longest match at each place. The given names
// alone are taken only after a greeting ("Gentile Mario,", "Ciao Anna!").
//
// Each occurrence that `accept` agrees to becomes a PERSONA span of source
// "coerenza". The work is linear in the text and the number of forms: the text
// is never searched once per name.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include <cstddef>
#include <functional>

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

using OccurrenceFilter = std::function<bool(size_t start, size_t end)>;

// New "coerenza" spans (offsets in the context's text) for the PERSONA spans of `spans`.
SpanList personCoherence(ScratchContext& context, const SpanList& spans, const OccurrenceFilter& accept);

}  // namespace tarvela::detect
