// Person-candidate test: can this text hold a person's name at all?
//
// True as soon as one capitalised word could start a name: a word that is not
// a company stop word, not a currency code, and either not an institution
// word or a given name or surname particle — or any capitalised word right
// after a personal label ("Nome: …"). A "Luogo di nascita: Roma." line does
// not count. Texts whose capitalised words are all common ("Il Tribunale Di
// Roma") skip every person rule.
//
// The verdict per distinct word is remembered for the run; the scan stops at
// the first candidate.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

namespace tarvela::detect {

class ScratchContext;

bool personCandidateTest(ScratchContext& context);

}  // namespace tarvela::detect
