// Person-name scan: person names in free text, read from runs of capitalised
// words.
//
// The scan walks the tokens of the text. A run grows from a name-like token
// over the adjacent tokens that can continue a name (name-like words, surname
// particles such as "De", "Della", "van der", a signing verb's subject), and is
// then judged by its words (given names, all capitals, particles) and by its
// context: a title or role before it ("Avv."), a role phrase ("nei confronti
// di"), details after it (", nato a", "C.F."), a table cell, a closing
// ("Cordiali saluti"), an e-mail address in angle brackets, and more. Vetoes
// then remove organisations, all-capital headings, places, products and
// ordinary words. Each accepted run becomes a PERSONA span of source "regola".
//
// "Rossi / Bianchi" between dashes yields a span per name; a capitalised
// particle alone after a title ("Avv. Lo") yields a one-word span.
//
// In second-pass mode (given the spans found so far) only runs of at least two
// all-capital words or particles, one of which starts a PERSONA span already
// found, are taken ("ROSSI MARIO" where "ROSSI" was found).
//
// The scan reads the context's token list, word classes, label starts and
// explicit name spans (tokens inside explicit spans do not start a run).
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

// Appends PERSONA spans (offsets in the context's text) to `out`.
// REQUIRES: `existing`, when given, sorted by start.
void personNameScan(ScratchContext& context, SpanList& out, const SpanList* existing = nullptr);

}  // namespace tarvela::detect
