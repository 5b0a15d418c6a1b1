// The baseline engine's person coherence: every further occurrence of the
// surname of a name found.
//
// From each PERSONA span the surname words are collected: the words of its
// value, skipping given names (not in capitals) before the surname and
// stopping at one after it, unless it follows a particle ("Mario De Luca" ->
// "De Luca"; "ROSSI Mario" -> "ROSSI"; "Anna Maria" -> "Maria"). The joined
// words are a key (at least 3 code units, not ordinary); the last word alone
// is a key too when the words before it do not end on a particle and it has at
// least 4 code units ("Verdi" from "De Rossi Verdi"). Each key is looked for
// as written, in capitals and with each word's first character kept and the
// rest in lower case ("Rossi", "ROSSI"), case-sensitively and bounded by
// non-letters; every occurrence is a PERSONA span of source "coerenza". Keys
// of more than 256 code units (no surname is that long) are not looked for.
//
// All keys are found in one pass over the text (an Aho–Corasick automaton),
// so the cost does not grow with the number of names found.
//
// Thread-safety: as the BaselineWords it reads; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class BaselineWords;

// A new list: the occurrences in `text` of the keys of the PERSONA spans of `spans`.
SpanList baselinePersonCoherence(std::u16string_view text, const SpanList& spans, BaselineWords& words);

}  // namespace tarvela::detect
