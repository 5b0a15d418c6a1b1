// Detector of court case numbers: the general roll number ("RG", "R.G. n.
// 1234/2021", "1234/2021 R.G.", "ruolo generale") and the criminal-notice
// register number ("RGNR", "R.G.N.R. 567/2020", "N.R.", "mod. 21").
//
// The span covers only the number and year ("1234/2021"). "R.G. nr. 123/2021"
// is a roll number, not a criminal-notice one (a lower-case "nr" abbreviates
// "numero"). Numbers found after a label are not taken again by the
// number-first patterns.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectCaseNumbers(std::u16string_view text, SpanList& out);
void detectBaselineCaseNumbers(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
