// Tolerant reading of phone numbers broken by separators, line breaks or OCR
// confusions (O for 0, I or l for 1).
//
// From each digit-like run start the reader collects up to 15 digits within 64
// characters over spaces, dots, hyphens (also en dash and non-breaking
// hyphen), parentheses and one line break, stopping at a line break once it
// holds a valid number. A reading is reported when it has an Italian shape or
// an international prefix, and — unless a phone label precedes it — shows the
// punctuation of a written phone number, no OCR look-alikes, and no file,
// invoice, product or amount context.
//
// Appends "TELEFONO" spans (source "regola").
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void readTolerantPhones(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
