// Company stop words: the articles, prepositions and conjunctions ("tra",
// "della", "the", "via" …, 48 in all) that can stand capitalised before or
// inside a company name without being part of it. The company detector drops
// them from the front of a name; the person rules never start a name on one.
//
// Thread-safety: pure function over an immutable set.
#pragma once

#include <string_view>

namespace tarvela::detect {

// True when the word, already lower-cased, is a company stop word.
bool isCompanyStopWord(std::u16string_view lowerWord);

}  // namespace tarvela::detect
