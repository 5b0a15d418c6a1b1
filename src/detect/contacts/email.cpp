#include "detect/contacts/email.h"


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

// Where an address can begin: the start of the run of local-part characters
// that ends right before an at sign, or (`spaced`) before at most four spaces
// or tabs, a line break and at most four more before it. The pattern's local
// part is such a whole run (the character before it is not a local-part
// character, and the one after it is not either), so each at sign has at most
// one start, and the starts of successive signs come in order.
size_t nextAddressStart(std::u16string_view text, size_t pos, bool spaced) {
  auto skipBlanks = [&](size_t& i) {
    for (int n = 0; spaced && n < 4 && i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t'); ++n) --i;
  };
  for (size_t k = findCodeUnit(text, pos, u'@'); k < text.size(); k = findCodeUnit(text, k + 1, u'@')) {
    size_t i = k;
    skipBlanks(i);
    if (spaced && i > 0 && text[i - 1] == '\n') {
      --i;
      if (i > 0 && text[i - 1] == '\r') --i;
      skipBlanks(i);
    }
    if (i == 0 || !isLocalChar(text[i - 1])) continue;
    while (i > 0 && isLocalChar(text[i - 1])) --i;
    if (i >= pos) return i;
  }
  return kNoCandidate;
}

void emails(std::u16string_view text, const Regex& re, bool spaced, SpanList& out) {
  static const Regex pecBefore("\\bPEC\\b|posta elettronica certificata", Regex::kIgnoreCase);
  auto next = [&](size_t pos) { return nextAddressStart(text, pos, spaced); };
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
  emails(text, re, true, out);
}

void detectBaselineEmails(std::u16string_view text, SpanList& out) {
  static const Regex re("(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]{1,64}\\u0040[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}");
  emails(text, re, false, out);
}

}  // namespace tarvela::detect
