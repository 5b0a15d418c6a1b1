// Detectors of IBANs ("IBAN") written in one piece or in groups of four.
//
// A candidate is two letters, two digits and 11 to 30 letters or digits with
// at most single spaces between them. It is shortened from the end (a trailing
// word glued to the code by a space is not part of it) until it is well
// grouped (no spaces, or groups of four) and passes the IBAN check, or, after
// an "IBAN" label on its line, is well grouped and in upper case.
//
// detectSpacedIbans reads IBANs written with arbitrary spacing; it runs on a
// text whose white-space runs were collapsed to single spaces.
// Codes broken by OCR confusions or other separators are read by the tolerant
// reading (tolerant_identifiers.h).
//
// Each detector appends "IBAN" spans (source "regola").
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectIbans(std::u16string_view text, SpanList& out);
// The baseline engine's variant: no length table (only "IT" codes must be 27 long).
void detectBaselineIbans(std::u16string_view text, SpanList& out);
// REQUIRES: white-space runs of `collapsed` are single spaces.
void detectSpacedIbans(std::u16string_view collapsed, SpanList& out);

}  // namespace tarvela::detect
