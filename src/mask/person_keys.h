// Person keys for masking: which written mentions of people are one person.
//
// "Mario Rossi", "Rossi Mario", "ROSSI MARIO" and "Rossi, Mario" must share
// one Placeholder; "De Luca" alone refers to "Maria De Luca"; "Rossi" alone
// is a surname-only mention. The name split alone cannot tell "Rossi Mario"
// from "Mario Rossi", so the key of a mention is decided with what all the
// mentions of the document say together:
//   - a mention with a comma ("Rossi, Mario") declares which words are the
//     surname, for itself and for the same name written given-name first;
//   - compound surnames ("De Luca", "Rossi Bianchi") are recognised from
//     particles, hyphens, commas and mentions written in both word orders;
//   - an order-insensitive table gives both word orders of a mention the key
//     of its most reliable writing (comma, then a given name first, then any).
// Without these tables (PersonKeys{}), every key is the plain name split's.
//
// Thread-safety: immutable once built; never throws except on memory exhaustion.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "detect/words/name_words.h"

namespace tarvela::mask {

// The words of a written name: runs of characters other than white space.
std::vector<std::u16string> nameWords(std::u16string_view text);

// True when the text equals its upper-case form.
bool isAllCapitals(std::u16string_view text);

// A text trimmed, white-space runs as one space, normalised as a name word
// (NFC, lower case, "’" as "'").
std::u16string normalizedName(std::u16string_view text);

class PersonKeys {
 public:
  // Keys from the name split alone.
  PersonKeys() = default;
  // Keys decided from every form of the previous map's person entries
  // (`mapForms`) and every person value being masked (`spanValues`).
  PersonKeys(const std::vector<std::u16string>& mapForms, const std::vector<std::u16string>& spanValues);

  detect::PersonKey keyOf(std::u16string_view text) const;

  // The compound surnames (normalised) that refer to `key`.
  const std::vector<std::u16string>& compoundSurnamesOf(const detect::PersonKey& key) const;

  // True when two comma forms declare this name with different keys.
  bool isAmbiguousDeclaration(std::u16string_view text) const;

 private:
  struct Declaration {
    detect::PersonKey key;
    bool ambiguous = false;
  };
  struct Ranked {
    detect::PersonKey key;
    int rank = 0;
    bool ambiguous = false;
  };

  void declare(const std::vector<std::u16string>& forms);
  void findCompounds(const std::vector<std::u16string>& forms);
  void enterBothOrders(std::u16string_view form, bool allowCapitals);
  bool excludedFromTable(std::u16string_view form, const std::u16string& normalized, bool allowCapitals) const;

  std::unordered_map<std::u16string, Declaration> declaredNames_;
  std::unordered_set<std::u16string> declaredSurnames_;
  std::unordered_set<std::u16string> compounds_;
  std::unordered_map<std::u16string, std::vector<std::u16string>> compoundsByKey_;
  std::unordered_map<std::u16string, Ranked> table_;
  std::unordered_set<std::u16string> knownSurnames_;
};

}  // namespace tarvela::mask
