// Label tests: does a label such as "codice fiscale", "P.IVA" or "IBAN" stand
// just before a candidate?
//
// The short label test looks at the 60 characters before the position on the
// same line: the last label there must not be followed by any digit before the
// candidate. The label-on-line test looks at the 80 characters before the
// position, limited to the candidate's line and the line before: the last
// label there that is not part of an address (not preceded by "." or "@")
// must be followed by no digit, ";" or at sign before the candidate.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela {
class Regex;
}

namespace tarvela::detect {

bool shortLabelTest(std::u16string_view text, size_t position, const Regex& label);
bool labelOnLineTest(std::u16string_view text, size_t position, const Regex& label);

// Finds the last match of `label` in `window` that is not immediately preceded
// by "." or "@" (searching left to right, each search from the previous end);
// returns its end, or npos when there is none.
size_t lastCountingLabelEnd(std::u16string_view window, const Regex& label);

}  // namespace tarvela::detect
