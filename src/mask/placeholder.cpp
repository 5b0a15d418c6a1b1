/*
 * Builds placeholder texts, parses them strictly, and scans free text for loose variants of them.
 * In a scan, each match of the tolerant pattern goes to describe, which reduces the name to bare
 * capitals, looks it up among the aliases and writes the canonical spelling, or leaves it empty
 * for an unknown name. The alias list feeds both the lookup table and the bare half of the
 * pattern, so one new entry extends both. Patterns and table are function-local statics, built on
 * first use and then shared.
 */
#include "mask/placeholder.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela::mask {
namespace {

// The texts are UTF-8, as the entry with an accent shows, so names pass through fromUtf8 before
// they are compared with scanned text.
struct Alias {
  std::string_view name;  // upper case, no spaces or underscores
  std::string_view code;
};

// Every name an assistant is known to use for a category, as the restorer
// accepts it. The bare form ("person-2") accepts only these names.
constexpr Alias kAliases[] = {
    {"PERSONA", "PERSONA"},     {"PERSONE", "PERSONA"},    {"PERSON", "PERSONA"},
    {"PERSONS", "PERSONA"},     {"PEOPLE", "PERSONA"},     {"NAME", "PERSONA"},
    {"NOME", "PERSONA"},        {"CF", "CF"},              {"CODICEFISCALE", "CF"},
    {"TAXCODE", "CF"},          {"TAXID", "CF"},           {"PIVA", "PIVA"},
    {"PARTITAIVA", "PIVA"},     {"VAT", "PIVA"},           {"VATNUMBER", "PIVA"},
    {"IBAN", "IBAN"},           {"EMAIL", "EMAIL"},        {"MAIL", "EMAIL"},
    {"EMAILS", "EMAIL"},        {"PEC", "PEC"},            {"TELEFONO", "TELEFONO"},
    {"TELEFONI", "TELEFONO"},   {"PHONE", "TELEFONO"},     {"PHONES", "TELEFONO"},
    {"TEL", "TELEFONO"},        {"TARGA", "TARGA"},        {"TARGHE", "TARGA"},
    {"PLATE", "TARGA"},         {"LICENSEPLATE", "TARGA"}, {"RG", "RG"},
    {"RGNR", "RGNR"},           {"DATA", "DATA"},          {"DATE", "DATA"},
    {"DATES", "DATA"},          {"DOB", "DATA"},           {"INDIRIZZO", "INDIRIZZO"},
    {"INDIRIZZI", "INDIRIZZO"}, {"ADDRESS", "INDIRIZZO"},  {"ADDRESSES", "INDIRIZZO"},
    {"LUOGO", "LUOGO"},         {"LUOGHI", "LUOGO"},       {"PLACE", "LUOGO"},
    {"PLACES", "LUOGO"},        {"BIRTHPLACE", "LUOGO"},   {"SOCIETA", "SOCIETA"},
    {"SOCIETÀ", "SOCIETA"},     {"SOCIETY", "SOCIETA"},    {"COMPANY", "SOCIETA"},
    {"COMPANIES", "SOCIETA"},   {"AZIENDA", "SOCIETA"},    {"AZIENDE", "SOCIETA"},
    {"RISERVATO", "RISERVATO"}, {"RISERVATI", "RISERVATO"}, {"RESERVED", "RISERVATO"},
    {"CONFIDENTIAL", "RISERVATO"},
};

const std::unordered_map<std::u16string, std::string_view>& aliasTable() {
  static const auto table = [] {
    std::unordered_map<std::u16string, std::string_view> t;
    // The stored codes are views of string literals, so they stay valid for the whole run. If an
    // alias were listed twice, emplace would keep the first code.
    for (const Alias& a : kAliases) t.emplace(fromUtf8(a.name), a.code);
    return t;
  }();
  return table;
}

// The tolerant pattern. Alternative 1 (groups 1, 2): the bracketed form, name
// and digits. Alternative 2 (groups 3, 4): the bare form, alias and digits,
// longest alias first so "PERSONAS" never stops at "PERSON".
const Regex& tolerantPattern() {
  static const Regex re = [] {
    std::vector<std::u16string> names;
    for (const Alias& a : kAliases) names.push_back(fromUtf8(a.name));
    std::stable_sort(names.begin(), names.end(),
                     [](const std::u16string& x, const std::u16string& y) { return x.size() > y.size(); });
    std::u16string bare;
    for (const auto& n : names) {
      if (!bare.empty()) bare += u'|';
      bare += n;
    }
    // A backslash is accepted before either bracket and before the separator, the separator may be
    // missing ("[PERSONA2]"), and the two brackets need not be of the same kind. "[Codice fiscale
    // 4]" gives the name "Codice fiscale" and the digits "4". The bare half demands "_" or "-" and
    // word boundaries, so that ordinary prose matches less easily. Aliases are inserted unescaped
    // and must hold no characters special to regular expressions.
    const std::u16string pattern =
        u"\\\\?[\\[{]\\s*([A-Za-z]{1,16}(?:[ _]?[A-Za-z]{1,16})?)(?:\\\\?[_\\- ]\\s*)?(\\d+)\\s*\\\\?[\\]}]"
        u"|\\b(" + bare + u")\\\\?[_-](\\d+)\\b";
    return Regex(pattern, Regex::kIgnoreCase);
  }();
  return re;
}

// Upper-cases a name and drops its spaces and underscores.
std::u16string normaliseName(std::u16string_view name) {
  // ASCII names are raised by plain arithmetic; other names need the Unicode mapping.
  const bool ascii = std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; });
  std::u16string upper;
  if (ascii) {
    upper.assign(name);
    for (char16_t& c : upper) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
  } else {
    upper = unicode::toUpper(name);
  }
  // Makes "codice_fiscale" and "Codice Fiscale" both end as "CODICEFISCALE", the form in which the
  // alias table holds its names.
  std::erase_if(upper, [](char16_t c) { return c == u' ' || c == u'_'; });
  return upper;
}

PlaceholderLike describe(std::u16string_view text, const Regex::Match& m) {
  PlaceholderLike like;
  like.start = m.start;
  like.end = m.end;
  // A match comes from one alternative, so when group 1 took no part the name and digits are in
  // groups 3 and 4.
  const bool bracketed = m.matched(1);
  const std::u16string_view name = m.group(text, bracketed ? 1 : 3);
  const std::u16string_view digits = m.group(text, bracketed ? 2 : 4);
  // Digits are copied as written, without reading them as a number: "person-02" becomes
  // "[PERSONA_02]", which is not the same key as "[PERSONA_2]". The three extra units reserved are
  // the brackets and the underscore.
  if (const auto code = aliasCode(normaliseName(name))) {
    like.canonical.reserve(code->size() + digits.size() + 3);
    like.canonical += u'[';
    for (char c : *code) like.canonical += static_cast<char16_t>(c);
    like.canonical += u'_';
    like.canonical += digits;
    like.canonical += u']';
  }
  return like;
}

}  // namespace

bool isCategoryCode(std::string_view code) noexcept {
  return std::find(kCategoryCodes.begin(), kCategoryCodes.end(), code) != kCategoryCodes.end();
}

std::optional<int> parsePlaceholder(std::u16string_view text, std::string_view code) noexcept {
  // "[" + code + "_" + [1-9][0-9]{0,6} + "]", nothing else.
  if (code.empty() || text.size() < code.size() + 4 || text.front() != u'[' || text.back() != u']') {
    return std::nullopt;
  }
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    // The code itself must be made of A to Z, which also makes the widening cast exact.
    if (c < 'A' || c > 'Z' || text[1 + i] != static_cast<char16_t>(c)) return std::nullopt;
  }
  size_t pos = 1 + code.size();
  if (text[pos] != u'_') return std::nullopt;
  // For "[CF_12]" with code "CF", pos is 3 and the length is 7 - 3 - 2 = 2, which leaves "12".
  const std::u16string_view digits = text.substr(pos + 1, text.size() - pos - 2);
  // Seven digits give at most 9,999,999, so the sum below cannot overflow an int. This limit has
  // to come before the loop.
  if (digits.empty() || digits.size() > 7 || digits[0] == u'0') return std::nullopt;
  int number = 0;
  for (char16_t d : digits) {
    if (d < u'0' || d > u'9') return std::nullopt;
    number = number * 10 + (d - u'0');
  }
  // Still needed, because seven digits can exceed the highest number allowed.
  if (number > 1'000'000) return std::nullopt;
  return number;
}

// Checks neither argument; the caller must pass a category code and a number in range for
// parsePlaceholder to accept the result.
std::u16string makePlaceholder(std::string_view code, int number) {
  return fromUtf8("[" + std::string(code) + "_" + std::to_string(number) + "]");
}

const Regex& placeholderPattern() {
  static const Regex re(R"(\[([A-Z]+)_(\d+)\])");
  return re;
}

std::optional<std::string_view> aliasCode(std::u16string_view normalisedName) {
  const auto& table = aliasTable();
  const auto it = table.find(std::u16string(normalisedName));
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void forEachPlaceholderLike(std::u16string_view text, const std::function<bool(const PlaceholderLike&)>& visit) {
  // The described match is a temporary that ends with the call, so a visitor must copy what it
  // wants to keep. Its return value goes straight to the regular expression loop to continue or
  // stop.
  tolerantPattern().forEach(text, [&](const Regex::Match& m) { return visit(describe(text, m)); });
}

std::optional<std::u16string> canonicalPlaceholder(std::u16string_view text) {
  const auto m = tolerantPattern().search(text);
  if (!m) return std::nullopt;
  PlaceholderLike like = describe(text, *m);
  // An unknown first match ends the search: "[Nota 3] [CF_1]" gives nullopt, although a known name
  // follows.
  if (!like.known()) return std::nullopt;
  return std::move(like.canonical);
}

}  // namespace tarvela::mask
