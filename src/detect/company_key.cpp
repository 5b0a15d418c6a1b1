/*
 * Both key functions search for a legal form anchored at the end of the name, cut the name where
 * the match starts and pass the rest through one shared filter; without a match the whole name is
 * filtered.
 */
#include "detect/company_key.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela::detect {
namespace {

#define TARVELA_LEGAL_FORMS_COMMON                                                                         \
  "S[\\s.]{0,3}[Pp][\\s.]{0,3}[Aa]|S[\\s.]{0,3}[Rr][\\s.]{0,3}[Ll](?:[\\s.]{0,3}[Ss])?|"                  \
  "S[\\s.]{0,3}[Nn][\\s.]{0,3}[Cc]|S[\\s.]{0,3}[Aa][\\s.]{0,3}[Ss]|"                                       \
  "S[\\s.]{0,3}[Aa][\\s.]{0,3}[Pp][\\s.]{0,3}[Aa]|S[\\s.]{0,3}[Cc][\\s.]{0,3}(?:[Aa][\\s.]{0,3})?[Rr][\\s.]{0,3}[Ll]|" \
  "SPA|Spa|SRL|Srl|SAS|SNC|Snc|Sas|Ltd|Limited|LLC|L\\.L\\.C|LLP|Inc|Corp|Corporation|PLC|plc|GmbH|"

std::u16string lettersDigitsAmpersand(std::u16string_view text) {
  // Lower-casing can change the length, so the loop below indexes the lowered copy and not the
  // input.
  std::u16string lower = unicode::toLower(text);
  std::u16string out;
  for (size_t i = 0; i < lower.size();) {
    CodePoint cp = codePointAt(lower, i);
    if (cp.value == '&' || unicode::isLetter(cp.value) || unicode::isNumber(cp.value)) {
      out.append(lower, i, static_cast<size_t>(cp.units));
    }
    i += static_cast<size_t>(cp.units);
  }
  return out;
}

}  // namespace

std::u16string companyKey(std::u16string_view name) {
  static const Regex legalForm("[\\s,]{0,8}(?:" TARVELA_LEGAL_FORMS_COMMON
                               "GMBH|S\\.A|B\\.V|N\\.V|SARL|S\\.à\\s?r\\.l)\\.?\\s{0,8}$");
  size_t cut = name.size();
  // The match takes in the separators before the form: "Alfa, S.r.l." is cut at 4 and gives
  // "alfa", while a bare "S.r.l." is cut at 0 and gives an empty key.
  if (auto m = legalForm.search(name)) cut = m->start;
  return lettersDigitsAmpersand(name.substr(0, cut));
}

std::u16string baselineCompanyKey(std::u16string_view name) {
  static const Regex legalForm("[\\s,]*(?:" TARVELA_LEGAL_FORMS_COMMON
                               "S\\.A|B\\.V|N\\.V|SARL|S\\.à\\s?r\\.l)\\.?\\s*$");
  size_t cut = name.size();
  // "Alfa GMBH" finds no match here and gives "alfagmbh", where companyKey gives "alfa".
  if (auto m = legalForm.search(name)) cut = m->start;
  return lettersDigitsAmpersand(name.substr(0, cut));
}

}  // namespace tarvela::detect
