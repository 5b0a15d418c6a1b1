// Tolerant reading of e-mail addresses damaged by extraction or OCR.
//
// Around each at sign (also the fullwidth "＠" and "©", which OCR produces
// for "@") the reader walks back over the local part and forward over the
// domain, crossing short white-space runs where an address is plausibly
// broken (next to the sign, after a dot or hyphen, at one line break) and
// reading a comma inside the domain as a dot. Readings that needed a guess (a
// "©" sign, a bare line break, a comma for a dot) are reported only when an
// e-mail label ("e-mail", "pec", "recapito" …) stands on the line or the line
// before. Each candidate is bounded: 128 characters back, 256 forward.
//
// Appends "EMAIL" or "PEC" spans (source "regola").
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void readTolerantEmails(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
