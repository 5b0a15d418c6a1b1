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

#include <cstddef>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

// Where the patterns can begin in a text, found in one pass: label-first
// candidates (a label) and number-first ones (a digit of a number followed by
// a year and a label). Both engines read the same.
struct CaseNumberStarts {
  std::vector<size_t> label, number;  // ascending
};
CaseNumberStarts findCaseNumberStarts(std::u16string_view text);

// `starts`, when given, must be findCaseNumberStarts(text).
void detectCaseNumbers(std::u16string_view text, SpanList& out, const CaseNumberStarts* starts = nullptr);
void detectBaselineCaseNumbers(std::u16string_view text, SpanList& out, const CaseNumberStarts* starts = nullptr);

}  // namespace tarvela::detect
