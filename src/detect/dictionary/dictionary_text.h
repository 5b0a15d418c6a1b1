// The user's additional entries as typed: one entry per line, a text to mask
// and optionally its category after "=" ("Mario Bianchi=PERSONA").
//
// Lines are separated by "\n" and trimmed (Unicode white space, so a "\r" of
// Windows line ends goes too); empty lines are ignored. A line is cut at its
// first "=": the first piece, trimmed, is the term; the second, trimmed and
// upper-cased, is the category when it is one of the fifteen category codes.
// Anything else after "=" (an unknown category, a third piece) is ignored, and
// the entry masks as a reserved term ("RISERVATO"). "=PERSONA" gives an entry
// with an empty term, which never matches. Terms are kept as typed: regular-
// expression characters and Placeholder-like texts are plain text to match.
//
// Thread-safety: pure functions. Never throw except std::bad_alloc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "detect/options.h"

namespace tarvela::detect {

// The entries of a dictionary text, in line order.
std::vector<DictionaryEntry> parseDictionary(std::u16string_view text);

// The lines of a text (separated by "\n"), each trimmed, empty ones left out.
std::vector<std::u16string> trimmedLines(std::u16string_view text);

// `text` without the Unicode white space at either end.
std::u16string_view trimmed(std::u16string_view text) noexcept;

}  // namespace tarvela::detect
