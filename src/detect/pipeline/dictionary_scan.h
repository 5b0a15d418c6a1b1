// Dictionary scan: every occurrence of the user's terms.
//
// A term (trimmed, at least 2 characters) matches case-insensitively wherever
// it is not glued to a letter or digit, with any white-space run standing for
// each of its own white-space runs. Each occurrence becomes a span of the
// entry's category with source "dizionario".
//
// Thread-safety: pure function; never throws (a term that cannot be compiled
// is skipped).
#pragma once

#include <string_view>
#include <vector>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

void scanDictionary(std::u16string_view text, const std::vector<DictionaryEntry>& entries, SpanList& into);

}  // namespace tarvela::detect
