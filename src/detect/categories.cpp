/*
 * Ranks category codes for merging and reduces a found value to a key, so that different spellings
 * of one item compare equal. The value is trimmed first, then shaped by the rule of its code.
 * Codes without a rule of their own fall through to lower case with single spaces.
 */
#include "detect/categories.h"

#include <algorithm>

#include "core/regex.h"
#include "detect/text_chars.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/company_key.h"

namespace tarvela::detect {
namespace {

struct Priorities {
  std::string_view code;
  int main;
  int baseline;
};

// Looked up by code, so row order is free. A category without a row would rank 9, behind
// RISERVATO's 8 in the main engine.
constexpr std::array<Priorities, 15> kPriorities = {{
    {"CF", 1, 1},       {"IBAN", 1, 1},      {"PIVA", 2, 2},      {"PEC", 2, 2},       {"EMAIL", 3, 3},
    {"RGNR", 3, 3},     {"RG", 4, 4},        {"TARGA", 4, 4},     {"TELEFONO", 5, 5},  {"DATA", 5, 5},
    {"INDIRIZZO", 6, 6}, {"SOCIETA", 6, 6},  {"LUOGO", 6, 6},     {"PERSONA", 7, 7},   {"RISERVATO", 8, 0},
}};

bool isSpace(char16_t c) { return isSpaceChar(c); }

std::u16string_view trim(std::u16string_view v) {
  size_t b = 0, e = v.size();
  while (b < e && isSpace(v[b])) ++b;
  while (e > b && isSpace(v[e - 1])) --e;
  return v.substr(b, e - b);
}

std::u16string withoutSpace(std::u16string_view v) {
  std::u16string out;
  for (char16_t c : v) {
    if (!isSpace(c)) out += c;
  }
  return out;
}

}  // namespace

bool isCategory(std::string_view code) noexcept {
  return std::find(kCategories.begin(), kCategories.end(), code) != kCategories.end();
}

int priority(std::string_view code, Engine engine) noexcept {
  for (const auto& p : kPriorities) {
    if (p.code == code) return engine == Engine::Main ? p.main : p.baseline;
  }
  return 9;
}

std::u16string canonicalValueKey(std::string_view code, std::u16string_view value, Engine engine) {
  std::u16string_view v = trim(value);
  if (code == "CF" || code == "IBAN" || code == "TARGA") return unicode::toUpper(withoutSpace(v));
  if (code == "PIVA") {
    std::u16string s = withoutSpace(v);
    // Drops the country prefix, so "IT 123" and "123" share the key "123".
    if (s.size() >= 2 && (s[0] == 'I' || s[0] == 'i') && (s[1] == 'T' || s[1] == 't')) s.erase(0, 2);
    return s;
  }
  if (code == "EMAIL" || code == "PEC") return unicode::toLower(v);
  if (code == "TELEFONO") {
    // The prefix counts only before 0 or 3 and six more digits: "+39 02 1234567" gives
    // "021234567", while "39123456" stays whole. The lookahead is outside the match, so erasing up
    // to its end removes the prefix alone.
    static const Regex countryCode("^(0039|39)(?=[03]\\d{6,})");
    std::u16string digits;
    for (char16_t c : v) {
      if (c >= '0' && c <= '9') digits += c;
    }
    if (auto m = countryCode.matchAt(digits, 0)) digits.erase(0, m->end);
    return digits;
  }
  if (code == "RG" || code == "RGNR") return withoutSpace(v);
  if (code == "SOCIETA") return engine == Engine::Main ? companyKey(v) : baselineCompanyKey(v);
  std::u16string lower = unicode::toLower(v);
  std::u16string out;
  bool inSpace = false;
  for (char16_t c : lower) {
    if (isSpace(c)) {
      inSpace = true;
      continue;
    }
    // A run of white space is written as one space, and only once a further character follows.
    if (inSpace) out += u' ';
    inSpace = false;
    out += c == u'\u2019' ? u'\'' : c;
  }
  return out;
}

}  // namespace tarvela::detect
