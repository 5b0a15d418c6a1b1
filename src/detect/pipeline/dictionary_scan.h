// Dictionary scan: every occurrence of the user's terms.
//
// A term (trimmed, at least 2 characters) matches wherever it stands with
// Unicode simple case folding, not preceded or followed by a letter (any
// script) or an ASCII digit, each of its white-space runs standing for one or
// more white-space characters; every other character of the term is plain
// text. This is what the escaped term as a case-insensitive Unicode pattern
// bounded by (?<![\p{L}0-9]) and (?![\p{L}0-9]) finds, one term's matches
// never overlapping. Each occurrence becomes a span of the entry's category
// ("RISERVATO" when it has none) with source "dizionario"; the spans come
// entry by entry, each entry's in text order.
//
// All terms are found in one pass over the text (terms indexed by their
// first characters), so thousands of entries cost little more than a few.
//
// Thread-safety: pure function. Never throws except std::bad_alloc.
#pragma once

#include <string_view>
#include <vector>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

void scanDictionary(std::u16string_view text, const std::vector<DictionaryEntry>& entries, SpanList& into);

}  // namespace tarvela::detect
