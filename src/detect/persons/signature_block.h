// Signature-block pass: names that follow a role label or a title, as in a
// signature block or a form ("Il Presidente: Mario Rossi", "Avv. Giulia
// Neri", "Paziente | ROSSI MARIO", "Referente commerciale: Anna Bianchi").
//
// Where the personal-label test holds before a capitalised token, the name
// runs over the following capitalised tokens and particles on the same line
// (or on the next line when the words there can be a name), stopping before
// titles, digits, "nato"/"residente", labels and institution phrases. Its
// spans are explicit name spans: they take precedence over the names the
// rules find.
//
// Skipped entirely on texts with no ":", no "|" and no title or role followed
// by spaces.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

// Appends PERSONA spans to `explicitSpans` (the explicit name spans found so
// far, which it also skips). `rules` are the non-person rule spans found so far.
void signatureBlockPass(ScratchContext& context, SpanList& explicitSpans, const SpanList& rules);

// True when `word` is exactly one of the fifteen category codes ("CF", "PERSONA" …).
bool isCategoryCodeWord(std::u16string_view word);

}  // namespace tarvela::detect
