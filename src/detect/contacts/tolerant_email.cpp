/*
 * Rebuilds e-mail addresses outwards from each sign character. readAround gathers the local part
 * backwards and the domain forwards and notes in Address whether it had to guess.
 * readTolerantEmails then removes the blanks, checks both halves against strict shapes, asks for a
 * label after a guess and chooses "PEC" or "EMAIL". The span covers the text as it stands, blanks
 * included, and the end of the last reported address keeps the next one from reaching back into it
 * across white space.
 */
#include "detect/contacts/tolerant_email.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "detect/contacts/email.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

constexpr size_t npos = static_cast<size_t>(-1);

bool isSpace(char16_t c) { return isSpaceChar(c); }

bool isLocalChar(char16_t c) {
  return isAsciiAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '\'' || c == '-';
}

bool isDomainChar(char16_t c) { return isAsciiAlnum(c) || c == '-'; }

bool isSign(char16_t c) { return c == u'@' || c == u'\uFF20' || c == u'\u00A9'; }

// The optional final dot makes "ditta.it." count as complete, so a full stop and a blank do not
// draw the next word into the domain.
const Regex& topLevelEnd() {
  static const Regex re("\\.[A-Za-z]{2,63}\\.?$");
  return re;
}

struct Address {
  size_t start = 0, end = 0;
  bool doubtful = false, commaRepaired = false;
};

// Reads the address around the sign at `k`; false when there is none.
bool readAround(std::u16string_view text, size_t k, size_t lastEnd, Address& a) {
  a.doubtful = text[k] == u'\u00A9';
  // Shared by both directions: a line break crossed in the local part leaves none for the domain.
  size_t lineFeeds = 0;
  // Local part, backwards.
  size_t localStart = k;
  size_t floor = k > 128 ? k - 128 : 0;
  size_t i = k;  // one past the next character to read
  while (i > floor) {
    char16_t c = text[i - 1];
    if (isLocalChar(c)) {
      localStart = --i;
      continue;
    }
    if (!isSpace(c)) break;
    size_t runEnd = i, runStart = i;
    size_t runLineFeeds = 0;
    // Reads up to nine characters, one more than the eight allowed, which is enough to recognise a
    // run that is too long.
    while (runStart > 0 && isSpace(text[runStart - 1]) && runEnd - runStart < 9) {
      runLineFeeds += text[--runStart] == '\n';
    }
    if (runEnd - runStart > 8 || lineFeeds + runLineFeeds > 1 || runStart == 0) break;
    if (lastEnd != npos && runStart - 1 < lastEnd) break;
    char16_t before = text[runStart - 1];
    // In "mario. rossi@" the blank follows a dot and is crossed; in "scrivi a mario@" nothing
    // justifies crossing it, and the local part stays "mario".
    bool byReason = runEnd == k || (localStart < k && text[localStart] == '.') || before == '.' || before == '-';
    if (!byReason && runLineFeeds == 0) break;
    if (!byReason) a.doubtful = true;
    lineFeeds += runLineFeeds;
    i = runStart;
  }
  // Domain, forwards.
  std::u16string domain;
  size_t end = k + 1;
  size_t limit = std::min(text.size(), k + 1 + 256);
  size_t j = k + 1;
  while (j < limit) {
    char16_t c = text[j];
    if (isDomainChar(c)) {
      domain += c;
      // `end` advances only on letters, digits and hyphens, so a closing dot stays outside the
      // span.
      end = ++j;
      continue;
    }
    if (c == ',') {
      bool nextIsLetter = j + 1 < text.size() && isAsciiLetter(text[j + 1]);
      // "ditta,it" is read as "ditta.it", but in "ditta.it,anna" the domain is already complete
      // and the comma ends it.
      if (topLevelEnd().test(domain) || !nextIsLetter) break;
      domain += '.';
      a.commaRepaired = true;
      ++j;
      continue;
    }
    if (c == '.') {
      domain += '.';
      ++j;
      continue;
    }
    if (!isSpace(c)) break;
    size_t runEnd = j, runLineFeeds = 0;
    while (runEnd < text.size() && isSpace(text[runEnd]) && runEnd - j < 9) runLineFeeds += text[runEnd++] == '\n';
    if (runEnd - j > 8 || lineFeeds + runLineFeeds > 1 || topLevelEnd().test(domain)) break;
    bool byReason = domain.empty() || domain.back() == '.' || (runEnd < text.size() && text[runEnd] == '.');
    if (!byReason && runLineFeeds == 0) break;
    if (!byReason) a.doubtful = true;
    lineFeeds += runLineFeeds;
    j = runEnd;
  }
  a.start = localStart;
  a.end = end;
  return localStart < k && end > k + 1;
}

}  // namespace

void readTolerantEmails(std::u16string_view text, SpanList& out) {
  static const Regex localShape("^[A-Za-z0-9_%+'-][A-Za-z0-9._%+'-]{0,63}$");
  static const Regex domainShape("^[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,63}$");
  static const Regex emailLabel("\\b(?:e-mail|email|pec|recapito|contatto)\\b", Regex::kIgnoreCase);
  static const Regex pecLabel("\\bPEC\\b", Regex::kIgnoreCase);
  size_t lastEnd = npos;
  for (size_t k = 0; k < text.size(); ++k) {
    if (!isSign(text[k])) continue;
    Address a;
    if (!readAround(text, k, lastEnd, a)) continue;
    std::u16string local, domain;
    for (size_t i = a.start; i < k; ++i) {
      if (!isSpace(text[i])) local += text[i];
    }
    for (size_t i = k + 1; i < a.end; ++i) {
      if (!isSpace(text[i])) domain += text[i] == ',' ? u'.' : text[i];
    }
    // The shape test runs first and guarantees that `local` has a last character for back().
    if (!localShape.matchAt(local, 0) || local.back() == '.' || local.find(u"..") != std::u16string::npos) continue;
    if (!domainShape.matchAt(domain, 0)) continue;
    if ((a.doubtful || a.commaRepaired) && !labelOnLineTest(text, a.start, emailLabel)) continue;
    bool pec = isCertifiedDomain(domain) || labelOnLineTest(text, a.start, pecLabel);
    out.push_back(makeSpan(pec ? "PEC" : "EMAIL", text, a.start, a.end));
    lastEnd = a.end;
  }
}

}  // namespace tarvela::detect
