// Tolerant identifier reading: tax codes, IBANs and VAT numbers written
// across separators (spaces, dots, hyphens, one line break) or with OCR
// confusions (O for 0, I or l for 1).
//
// A reading that passes its check digit is reported; one that does not is
// reported only with supporting context (a label on its line or the line
// before, or a table column or list headed by the label). Candidates already
// found by the first pass at the same place are skipped.
//
// Appends "CF", "IBAN" and "PIVA" spans (source "regola") to `out`.
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

// `firstPass`: the spans found so far (only CF, PIVA and IBAN spans are looked at).
void readTolerantIdentifiers(std::u16string_view text, const SpanList& firstPass, SpanList& out);

}  // namespace tarvela::detect
