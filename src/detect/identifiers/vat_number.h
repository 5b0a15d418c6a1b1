// Detector of Italian VAT numbers ("PIVA") written in one piece.
//
// Eleven digits, optionally after "IT": a span when the check digit is right,
// or when a VAT label ("P.IVA", "partita IVA", "VAT number") stands before it
// on the same line with no digit in between. Both engines use it; numbers
// written across separators are read by the tolerant reading.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectVatNumbers(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
