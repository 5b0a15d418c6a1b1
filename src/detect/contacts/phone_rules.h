// Shared rules about phone numbers.
//
// - isValidPhone: 8 to 15 digits (OCR look-alikes read as digits); an Italian
//   number (with or without +39/0039) must have an Italian shape: a landline
//   starting with 0 (8 to 11 digits), a mobile starting with 3 (10 digits) or a
//   toll-free 800/803 number (9 digits); other numbers with "+" or "00" pass.
// - phoneLabelTest: a phone label ("tel.", "cellulare", "fax" …) stands just
//   before the position, with at most some office words, punctuation and one
//   line break in between.
// - phoneKeywordBefore: the looser keyword test on the 30 characters before
//   a position ("hotel" counts, by design: the keyword has no left boundary).
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::detect {

bool isValidPhone(std::u16string_view text);
// Length of an Italian prefix "+39", "0039", "(+39)" or "(0039)" (either
// parenthesis may be missing) at the start of `text`; 0 when there is none.
size_t italianPrefixLength(std::u16string_view text);
bool hasItalianNumberShape(std::u16string_view digits);
bool phoneLabelTest(std::u16string_view text, size_t position);
bool phoneKeywordBefore(std::u16string_view text, size_t position);

}  // namespace tarvela::detect
