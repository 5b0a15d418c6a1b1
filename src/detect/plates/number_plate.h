// Detector of Italian number plates ("TARGA"): two letters, three digits, two
// letters, optionally with single white space between the groups ("AB 123 CD").
// Italian plates never use I, O, Q or U; the baseline engine's variant allows U.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectNumberPlates(std::u16string_view text, SpanList& out);
void detectBaselineNumberPlates(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
