/*
 * Turns written names into person keys using tables built once from the writings passed to the
 * constructor. The building steps depend on one another: comma forms are recorded first, compound
 * surnames next, and the table of both word orders last, because entering a form there consults
 * the earlier results. keyOf then tries the evidence from the most explicit to the weakest and
 * falls back on the plain name split. Texts are compared after normalizedName, so that case and
 * spacing do not separate two writings of one name.
 */
#include "mask/person_keys.h"

#include <algorithm>

#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela::mask {
namespace {

using detect::PersonKey;
using Words = std::vector<std::u16string>;

// Counted in UTF-16 units of the normalised text. A longer candidate is skipped as a compound
// surname, but its form can still enter the table of word orders.
constexpr size_t kMaxCompoundLength = 256;

std::u16string joinWords(const Words& words, size_t from = 0) {
  std::u16string out;
  for (size_t i = from; i < words.size(); ++i) {
    if (!out.empty()) out += u' ';
    out += words[i];
  }
  return out;
}

std::u16string joinTwo(const std::u16string& a, const std::u16string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + u' ' + b;
}

bool hasComma(std::u16string_view text) { return text.find(u',') != std::u16string_view::npos; }

// Looks at the first word alone. findCompounds uses the answer to treat the words after that first
// one as the surname.
bool startsWithHyphenatedGivenName(std::u16string_view form) {
  const Words words = nameWords(form);
  return !words.empty() && words[0].find(u'-') != std::u16string::npos && detect::isGivenName(words[0]);
}

// Ranks of the writings of a name in the order-insensitive table.
int rankOf(std::u16string_view form) {
  // If "Mario" is a given name and "Rossi" is not, "Rossi, Mario" ranks 3, "Mario Rossi" 2, and
  // "Rossi Mario" 1. "MARIO ROSSI" also ranks 1, because a first word in capitals is not taken as
  // evidence of the order.
  if (hasComma(form)) return 3;
  const Words words = nameWords(form);
  if (!words.empty() && detect::isGivenName(words[0]) && !isAllCapitals(words[0])) return 2;
  return 1;
}

// A key that no other mention can have: the ambiguous declaration's own.
PersonKey ownKey(const std::u16string& normalized) { return {u"\u0001" + normalized, u"\u0001"}; }

}  // namespace

std::vector<std::u16string> nameWords(std::u16string_view text) {
  Words words;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    while (pos < text.size()) {
      const CodePoint cp = codePointAt(text, pos);
      if (unicode::isWhiteSpace(cp.value)) break;
      // Steps over the whole code point, so a surrogate pair is never cut in two.
      pos += static_cast<size_t>(cp.units);
    }
    // When the text begins with white space, start equals pos here, and the test keeps an empty
    // word out of the list.
    if (pos > start) words.emplace_back(text.substr(start, pos - start));
    while (pos < text.size()) {
      const CodePoint cp = codePointAt(text, pos);
      if (!unicode::isWhiteSpace(cp.value)) break;
      pos += static_cast<size_t>(cp.units);
    }
  }
  return words;
}

// Text with nothing to raise, such as digits or an empty string, also counts as all capitals.
bool isAllCapitals(std::u16string_view text) { return unicode::toUpper(text) == text; }

std::u16string normalizedName(std::u16string_view text) { return detect::normalizeWord(joinWords(nameWords(text))); }

PersonKeys::PersonKeys(const std::vector<std::u16string>& mapForms, const std::vector<std::u16string>& spanValues) {
  std::vector<std::u16string> all = mapForms;
  all.insert(all.end(), spanValues.begin(), spanValues.end());
  declare(all);
  findCompounds(all);
  for (const auto& form : mapForms) enterBothOrders(form, false);
  for (const auto& value : spanValues) enterBothOrders(value, false);
  // The first pass leaves out span values written in capitals. Those whose spelling is still
  // absent are entered now, so capitals decide only where no better writing did. After "Mario
  // Rossi" has been entered, "rossi mario" is in the table and "ROSSI MARIO" is skipped; alone,
  // "ROSSI MARIO" enters here.
  for (const auto& value : spanValues) {
    if (!table_.contains(normalizedName(value))) enterBothOrders(value, true);
  }
}

void PersonKeys::declare(const std::vector<std::u16string>& forms) {
  for (const auto& form : forms) {
    const size_t comma = form.find(u',');
    if (comma == std::u16string::npos) continue;
    const std::u16string_view view(form);
    // The words around the first comma are swapped, so "Rossi, Mario" is filed as "mario rossi",
    // the spelling under which keyOf looks up a mention without a comma.
    const std::u16string givenFirst =
        normalizedName(joinWords(nameWords(view.substr(comma + 1))) + u' ' + joinWords(nameWords(view.substr(0, comma))));
    const PersonKey key = detect::personKey(form);
    auto [it, inserted] = declaredNames_.try_emplace(givenFirst, Declaration{key, false});
    // Different splits can meet in one spelling: "De Luca, Maria" and "Luca, Maria De" both give
    // "maria de luca". If their keys differ the mark stays, and keyOf then gives that spelling a
    // key of its own instead of choosing one.
    if (!inserted && it->second.key != key) it->second.ambiguous = true;
    if (!key.surname.empty()) declaredSurnames_.insert(key.surname);
  }
}

void PersonKeys::findCompounds(const std::vector<std::u16string>& forms) {
  std::unordered_set<std::u16string> normalizedForms;
  for (const auto& form : forms) normalizedForms.insert(normalizedName(form));

  for (const auto& form : forms) {
    const detect::NameSplit split = detect::splitName(form);
    if (split.given.empty()) continue;
    const bool comma = hasComma(form);
    const bool hyphenatedStart = !comma && startsWithHyphenatedGivenName(form);
    Words compound;
    // After a hyphenated given name, the words that the split still counted as given join the
    // compound. If "Anna-Maria Luca Rossi" splits into two given words and one surname, the
    // compound is "luca rossi". The earlier test for an empty given part makes begin() + 1 valid.
    if (hyphenatedStart) compound.assign(split.given.begin() + 1, split.given.end());
    compound.insert(compound.end(), split.surname.begin(), split.surname.end());
    // A surname of one word is not a compound; keyOf recognises it through knownSurnames_ or
    // declaredSurnames_.
    if (compound.size() < 2) continue;
    const std::u16string joined = normalizedName(joinWords(compound));
    if (joined.size() > kMaxCompoundLength) continue;

    bool refers = comma || hyphenatedStart;
    for (const auto& word : split.surname) {
      if (refers) break;
      refers = detect::isParticle(word) || word.find(u'-') != std::u16string::npos;
    }
    // The last evidence is that both orders were written somewhere. "Anna Rossi Bianchi" together
    // with "Rossi Bianchi Anna" shows that the two surname words move as one block.
    if (!refers) {
      const std::u16string given = joinWords(split.given);
      const std::u16string surname = joinWords(split.surname);
      refers = normalizedForms.contains(normalizedName(joinTwo(given, surname))) &&
               normalizedForms.contains(normalizedName(joinTwo(surname, given)));
    }
    if (!refers) continue;
    compounds_.insert(joined);
    // Filed under the person's full key, so that compoundSurnamesOf can go from a person to the
    // surnames. The list has no duplicates and keeps the order of first appearance.
    auto& list = compoundsByKey_[detect::personKey(form).joined()];
    if (std::find(list.begin(), list.end(), joined) == list.end()) list.push_back(joined);
  }
}

// Expects `normalized` to be normalizedName(form). Comma forms are always let in. A spelling known
// as a compound or declared surname stays out, because splitting a bare surname into given name
// and surname would file a false pair in both orders.
bool PersonKeys::excludedFromTable(std::u16string_view form, const std::u16string& normalized,
                                   bool allowCapitals) const {
  if (hasComma(form)) return false;
  return compounds_.contains(normalized) || declaredSurnames_.contains(normalized) ||
         declaredNames_.contains(normalized) || (!allowCapitals && isAllCapitals(form));
}

void PersonKeys::enterBothOrders(std::u16string_view form, bool allowCapitals) {
  if (excludedFromTable(form, normalizedName(form), allowCapitals)) return;
  const detect::NameSplit split = detect::splitName(form);
  // A form with one side missing has no second order to enter, and it adds nothing to
  // knownSurnames_ either.
  if (split.given.empty() || split.surname.empty()) return;
  const PersonKey key = detect::personKey(form);
  const int rank = rankOf(form);
  const std::u16string given = joinWords(split.given);
  const std::u16string surname = joinWords(split.surname);
  for (const auto& order : {joinTwo(given, surname), joinTwo(surname, given)}) {
    auto [it, inserted] = table_.try_emplace(normalizedName(order), Ranked{key, rank, false});
    if (inserted) continue;
    Ranked& entry = it->second;
    // A better writing replaces the entry and clears its ambiguity; a weaker one changes nothing.
    // If "Rossi Mario" (rank 1) came first, "Mario Rossi" (rank 2) takes over both orders.
    // Different keys at the same rank mark the entry ambiguous, and keyOf then ignores it.
    if (rank > entry.rank) {
      entry = Ranked{key, rank, false};
    } else if (rank == entry.rank && entry.key != key) {
      entry.ambiguous = true;
    }
  }
  knownSurnames_.insert(key.surname);
}

// The order of the tests decides the result. Declared surnames come before declared names, so a
// text that is both is read as a surname alone.
PersonKey PersonKeys::keyOf(std::u16string_view text) const {
  if (hasComma(text)) return detect::personKey(text);
  const std::u16string normalized = normalizedName(text);
  if (declaredSurnames_.contains(normalized)) return {normalized, {}};
  if (const auto it = declaredNames_.find(normalized); it != declaredNames_.end()) {
    return it->second.ambiguous ? ownKey(normalized) : it->second.key;
  }
  if (compounds_.contains(normalized)) return {normalized, {}};
  const Words words = nameWords(text);
  // A mixed-case text that starts with a given name is trusted as written, ahead of the table.
  // Text in capitals goes on to the table, since its order says less.
  if (words.size() > 1 && !isAllCapitals(text) && detect::isGivenName(words[0])) return detect::personKey(text);
  if (const auto it = table_.find(normalized); it != table_.end() && !it->second.ambiguous) return it->second.key;
  if (words.size() == 1 && knownSurnames_.contains(normalized)) return {normalized, {}};
  return detect::personKey(text);
}

const std::vector<std::u16string>& PersonKeys::compoundSurnamesOf(const PersonKey& key) const {
  // Static, so that the reference returned for an unknown key stays valid. Other references point
  // into this object and must not outlive it.
  static const std::vector<std::u16string> kNone;
  const auto it = compoundsByKey_.find(key.joined());
  return it == compoundsByKey_.end() ? kNone : it->second;
}

bool PersonKeys::isAmbiguousDeclaration(std::u16string_view text) const {
  const auto it = declaredNames_.find(normalizedName(text));
  return it != declaredNames_.end() && it->second.ambiguous;
}

}  // namespace tarvela::mask
