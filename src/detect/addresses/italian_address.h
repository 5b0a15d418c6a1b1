// Italian street addresses ("INDIRIZZO") and the steps that shape every
// address span of the collapsed-whitespace pass.
//
// All four functions read the collapsed text: the document with every run of
// white space replaced by one space, so that an address broken by irregular
// spacing or a line break reads as one line. Only the trimming step also looks
// at the uncollapsed text, to know where the lines of the document begin.
//
// - detectItalianAddresses: from a street type ("Via", "P.zza", "Località" …)
//   over one to eleven name words to a house number ("Via G. Verdi, 12/A").
//   An address whose street type is written in lower case ("via Roma 12") is
//   reported only when a postcode follows or a residence word ("residente
//   in", "sede") precedes it, so "la via da seguire" and "corso di formazione"
//   stay silent.
// - addCityPrefix: "ROMA (RM) VIA DEI MILLE 5" starts at the town.
// - extendAddresses: house-number ranges, units and care-of names, postcode,
//   town and province ("- 20121 Milano (MI)"), "CAP 00100", and a "c/o" before.
// - trimAddressesAtLineBreaks: an address read on across a line break ends
//   before the next line when that line starts with something else (a label,
//   a date, "Tel.", an ordinary word) or after an empty line, and before
//   "P. IVA", "C. F.", "R. G.".
//
// Thread-safety: pure functions over immutable patterns; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class CollapsedText;

// Appends the addresses found in `collapsed` (positions in it).
void detectItalianAddresses(std::u16string_view collapsed, SpanList& out);

// The steps below change the INDIRIZZO spans of `spans` in place (positions in
// the collapsed text) and leave other spans alone.
void addCityPrefix(std::u16string_view collapsed, SpanList& spans);
void extendAddresses(std::u16string_view collapsed, SpanList& spans);
// REQUIRES: `c` is the collapse of `original`.
void trimAddressesAtLineBreaks(std::u16string_view original, const CollapsedText& c, SpanList& spans);

// The baseline engine's Italian address detectors: one pattern for street
// types as written or with a lower-case first letter, and one for addresses
// written in capitals with an optional town and province before them. They
// read the uncollapsed text.
void detectBaselineItalianAddresses(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
