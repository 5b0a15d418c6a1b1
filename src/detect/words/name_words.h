// Name words: the fixed word lists that person-name detection and masking use,
// the word tests built on them, the name split and the person key.
//
// The lists (given names, surname particles, connective words, institution
// words, major cities, ordinary words, finance vocabulary) are compiled into
// the program and never change at run time. Each is a hash set of normalised
// words built once, on first use. A word is normalised by Unicode NFC, full
// lower-casing and replacing "’" with "'" (`normalizeWord`).
//
// Every `is…` test normalises its argument first; `contains` looks up a word
// that the caller has already normalised (for callers that cache their own
// normal forms, or that compare after lower-casing only).
//
// Thread-safety: every function is safe to call from any thread; the lists are
// built once under the guarantee of function-local statics. Nothing here
// throws except on memory exhaustion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::detect {

enum class WordList {
  CommonGivenNames,          // Italian given names and those frequent among residents of Italy
  ExtendedGivenNames,        // international given names, hyphenated compounds included
  SurnameParticles,          // "de", "di", "van", "von", "d'", … (35)
  BaselineSurnameParticles,  // the surname particles of the baseline engine (24)
  ConnectiveWords,           // sentence connectives: "quindi", "oggi", "however", … (106)
  InstitutionWords,          // words of non-person capitalised phrases, connective words included
  BaselineInstitutionWords,  // the subset of institution words the baseline engine uses
  MajorCities,               // the 49 major Italian cities
  OrdinaryWords,             // ordinary Italian and English words with inflected forms
  FinanceVocabulary,         // finance words that alone never make a person name (32)
};

// NFC, full lower-casing, "’" -> "'". ASCII words take a fast path.
std::u16string normalizeWord(std::u16string_view word);

// True when the already normalised word is in the list.
bool contains(WordList list, std::u16string_view normalizedWord);

// Number of words in a list.
size_t listSize(WordList list);

// True when every part of the word between hyphens, normalised, is in the
// common given-name list or equals "iva" ("Anna-Maria", "Iva"; not
// "Jean-Pierre"). Empty parts fail.
bool isGivenName(std::u16string_view word);

// True when the normalised word is a surname particle ("De", "dell’", "VAN").
bool isParticle(std::u16string_view word);

// Membership tests of the other lists, each on the normalised word.
bool isCommonGivenName(std::u16string_view word);
bool isExtendedGivenName(std::u16string_view word);
bool isBaselineParticle(std::u16string_view word);
bool isConnectiveWord(std::u16string_view word);
bool isInstitutionWord(std::u16string_view word);  // connective words included
bool isBaselineInstitutionWord(std::u16string_view word);
bool isMajorCity(std::u16string_view word);
bool isOrdinaryWord(std::u16string_view word);
bool isFinanceWord(std::u16string_view word);

// The title and role pattern: an alternation of titles, honorifics and
// procedural roles that precede a person's name ("Sig.ra", "Avv.", "Dott.ssa",
// "Giudice", "CTU", "Ricorrente", …), as regular-expression source with single
// backslashes, wrapped in one non-capturing group. Callers embed it in their
// own patterns; it carries no anchors and no flags.
std::u16string_view titleRolePattern() noexcept;

// The words of a written name divided into given names and surname, each word
// exactly as written.
struct NameSplit {
  std::vector<std::u16string> given;
  std::vector<std::u16string> surname;
};

// Splits a written name: "Mario Rossi" -> Mario / Rossi; "Rossi, Mario" ->
// Mario / Rossi; "Maria De Luca" -> Maria / De Luca; "De Luca Maria" -> Maria /
// De Luca; "ROSSI Mario" -> Mario / ROSSI; "Mario Paolo Rossi" -> Mario Paolo /
// Rossi. Words are runs of non-white-space characters.
NameSplit splitName(std::u16string_view text);

// A person key: the surname words and the given-name words of a name, each
// normalised and joined with single spaces. The surname-only key has an empty
// given part.
struct PersonKey {
  std::u16string surname;
  std::u16string given;

  // "surname|given", for use as a single string.
  std::u16string joined() const;
  bool operator==(const PersonKey&) const = default;
};

// The person key of `splitName(text)`.
PersonKey personKey(std::u16string_view text);

}  // namespace tarvela::detect
