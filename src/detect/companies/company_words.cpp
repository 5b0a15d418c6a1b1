/*
 * Looks words up in a fixed stop-word table by linear search, and joins two legal-form patterns at
 * compile time from a shared head and tail, so that they differ only in the "GMBH" alternative.
 */
#include "detect/companies/company_words.h"

#include <algorithm>
#include <array>

namespace tarvela::detect {

bool isCompanyStopWord(std::u16string_view lowerWord) {
  static constexpr std::array<std::u16string_view, 48> kWords = {
      u"tra", u"fra",   u"con",  u"e",       u"ed",     u"la",    u"il",    u"lo",     u"le",   u"i",
      u"gli", u"per",   u"da",   u"di",      u"del",    u"della", u"dei",   u"delle",  u"degli", u"a",
      u"al",  u"alla",  u"alle", u"ai",      u"agli",   u"in",    u"nel",   u"nella",  u"su",   u"sul",
      u"sulla", u"che", u"tramite", u"presso", u"verso", u"contro", u"the",  u"and",    u"of",   u"with",
      u"between", u"to", u"for", u"by",      u"from",   u"on",    u"at",    u"via"};
  // The longest entries, such as "tramite" and "between", have seven code units; a longer one
  // added to the table would never match unless this limit grew with it.
  if (lowerWord.size() > 7) return false;
  return std::find(kWords.begin(), kWords.end(), lowerWord) != kWords.end();
}

// The head opens the group that the tail closes and ends in "|", so anything placed between them
// must end in "|" too.
#define TARVELA_LEGAL_FORMS_HEAD                                                                              \
  "(?:S[\\s.]{0,3}[Pp][\\s.]{0,3}[Aa]|S[\\s.]{0,3}[Rr][\\s.]{0,3}[Ll](?:[\\s.]{0,3}[Ss])?|"                    \
  "S[\\s.]{0,3}[Nn][\\s.]{0,3}[Cc]|S[\\s.]{0,3}[Aa][\\s.]{0,3}[Ss]|S[\\s.]{0,3}[Aa][\\s.]{0,3}[Pp][\\s.]{0,3}[Aa]|" \
  "S[\\s.]{0,3}[Cc][\\s.]{0,3}(?:[Aa][\\s.]{0,3})?[Rr][\\s.]{0,3}[Ll]|SPA|Spa|SRL|Srl|SAS|SNC|Snc|Sas|Ltd|"      \
  "Limited|LLC|L\\.L\\.C|LLP|Inc|Corp|Corporation|PLC|plc|GmbH|"
#define TARVELA_LEGAL_FORMS_TAIL "S\\.A|B\\.V|N\\.V|SARL|S\\.à\\s?r\\.l)"

std::string_view legalFormPattern() noexcept { return TARVELA_LEGAL_FORMS_HEAD "GMBH|" TARVELA_LEGAL_FORMS_TAIL; }

std::string_view baselineLegalFormPattern() noexcept { return TARVELA_LEGAL_FORMS_HEAD TARVELA_LEGAL_FORMS_TAIL; }

}  // namespace tarvela::detect
