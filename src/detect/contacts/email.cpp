#include "detect/contacts/email.h"

#include <algorithm>

#include "core/regex.h"
#include "core/unicode.h"
#include "detect/candidate_search.h"
#include "detect/char_scan.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

std::u16string_view trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpaceChar(s[b])) ++b;
  while (e > b && isSpaceChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool isLocalChar(char16_t c) {
  return isAsciiAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

// Where an address can begin: the start of a run of local-part characters at
// most `lead` characters before an at sign (the local part and the spacing the
// pattern allows before the sign). Every address holds exactly one at sign.
size_t nextAddressStart(std::u16string_view text, size_t pos, size_t lead) {
  size_t p = pos;
  while (true) {
    size_t k = findCodeUnit(text, p, u'@');
    if (k >= text.size()) return kNoCandidate;
    p = std::max(p, k > lead ? k - lead : 0);
    for (; p < k; ++p) {
      if (isLocalChar(text[p]) && (p == 0 || !isLocalChar(text[p - 1]))) return p;
    }
    p = k + 1;
  }
}

void emails(std::u16string_view text, const Regex& re, size_t lead, SpanList& out) {
  static const Regex pecBefore("\\bPEC\\b|posta elettronica certificata", Regex::kIgnoreCase);
  auto next = [&](size_t pos) { return nextAddressStart(text, pos, lead); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    std::u16string_view address = text.substr(m.start, m.end - m.start);
    std::u16string_view domain = trimmed(address.substr(address.find(u'@') + 1));
    size_t from = m.start > 20 ? m.start - 20 : 0;
    bool pec = isCertifiedDomain(domain) || pecBefore.test(text.substr(from, m.start - from));
    out.push_back(makeSpan(pec ? "PEC" : "EMAIL", text, m.start, m.end));
    return true;
  });
}

}  // namespace

bool isCertifiedDomain(std::u16string_view domain) {
  static const Regex re(
      "(^|\\.)(pec|legalmail|postacert|cert|arubapec|pecimprese|sicurezzapostale|casellapec|registerpec|gigapec)\\.",
      Regex::kIgnoreCase);
  return re.test(domain);
}

void detectEmails(std::u16string_view text, SpanList& out) {
  if (text.find(u'@') == std::u16string_view::npos) return;
  static const Regex re(
      "(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]{1,64}[ \\t]{0,4}(?:\\r?\\n[ \\t]{0,4})?\\u0040[ \\t]{0,4}"
      "(?:\\r?\\n[ \\t]{0,4})?[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}");
  emails(text, re, 64 + 4 + 2 + 4, out);
}

void detectBaselineEmails(std::u16string_view text, SpanList& out) {
  static const Regex re("(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]{1,64}\\u0040[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}");
  emails(text, re, 64, out);
}

}  // namespace tarvela::detect
