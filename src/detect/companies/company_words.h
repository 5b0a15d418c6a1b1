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

// Legal forms as one regular-expression alternation in a non-capturing group,
// case-sensitive: "S.p.A.", "S.r.l.", "S.r.l.s.", "S.n.c.", "S.a.s.",
// "S.a.p.a.", "S.c.r.l.", "S.c.a.r.l." in any dotting and spacing ("SpA",
// "S. r. l.", "SRL"), and "Ltd", "Inc", "LLC", "GmbH", "B.V", "SARL" … The
// baseline engine's list lacks the "GMBH" spelling.
std::string_view legalFormPattern() noexcept;
std::string_view baselineLegalFormPattern() noexcept;

}  // namespace tarvela::detect
