// Measures and clean-up of one page's text.
//
// White space here is the ECMAScript set (tab, VT, FF, space, U+00A0,
// U+FEFF, the space separators, LF, CR, U+2028, U+2029); lengths are in
// UTF-16 code units, as everywhere in the engine.
//
// Thread-safety: pure functions. Never throw (except std::bad_alloc).
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

// The number of code units that are not white space.
size_t nonWhiteSpaceLength(std::u16string_view text) noexcept;

// True for a page that carries (almost) no text: fewer than 25 characters
// remain once all white space is removed. Such pages are sent to OCR and,
// when still thin afterwards, reported as unprocessed.
bool isThinPage(std::u16string_view text) noexcept;

// The text without white space at either end.
std::u16string_view trimWhiteSpace(std::u16string_view text) noexcept;

// Every run of white space replaced by one space, then trimmed.
std::u16string collapseWhiteSpace(std::u16string_view text);

}  // namespace tarvela
