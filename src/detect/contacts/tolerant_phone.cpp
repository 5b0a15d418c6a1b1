/*
 * Collects digits from each plausible start, converting look-alikes, and then filters the reading
 * by shape, label and context. The regex only finds the starting character; the callback walks on
 * by itself and sets the end after the last digit, so trailing separators stay out of the span. An
 * unlabelled reading faces more tests than a labelled one.
 */
#include "detect/contacts/tolerant_phone.h"

#include <string>

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "detect/contacts/phone_rules.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

bool inReadingSet(char16_t c) {
  return isDigitLike(c) || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.' || c == '(' || c == ')' ||
         c == '-' || c == u'\u2013' || c == u'\u2011';
}

// Where a tolerant reading can begin: "+" or a digit-like character, not after
// a word character or "+", followed by seven characters of the reading set.
size_t nextReadingStart(std::u16string_view text, size_t pos) {
  // c + 7 < size keeps the seven look-ahead reads in bounds. The characters accepted must agree
  // with the lookahead of `start`.
  for (size_t c = pos; c + 7 < text.size(); ++c) {
    char16_t x = text[c];
    if (x != '+' && !isDigitLike(x)) continue;
    if (c > 0 && (isWordChar(text[c - 1]) || text[c - 1] == '+')) continue;
    size_t k = 1;
    while (k <= 7 && inReadingSet(text[c + k])) ++k;
    if (k > 7) return c;
  }
  return kNoCandidate;
}

}  // namespace

void readTolerantPhones(std::u16string_view text, SpanList& out) {
  static const Regex start("(?<![\\w+])(?:\\+|[0-9OIl])(?=[0-9OIl \\t\\r\\n.()\\-\\u2013\\u2011]{7})");
  static const Regex emptyParentheses("\\([ \\t]*\\)");
  static const Regex fileWords("\\b(?:pratica|protocollo|prot|fattura|importo|saldo|cap|prodotto|articolo)\\b",
                               Regex::kIgnoreCase);
  static const Regex dateStart("^\\d{1,2}[.\\-]\\d{1,2}[.\\-]\\d{2,4}\\b|^\\d{1,2}[.\\-]\\d{4}(?:[ \\t\\r\\n]|$)");
  static const Regex amountAfter("^(?:,\\d{2}|[ \\t]*(?:EUR|euro)\\b)", Regex::kIgnoreCase);
  auto next = [&](size_t pos) { return nextReadingStart(text, pos); };
  forEachCandidateMatch(text, start, next, [&](const Regex::Match& m) {
    size_t s = m.start;
    size_t i = s;
    if (text[i] == '+') ++i;
    size_t limit = std::min(text.size(), s + 64);
    std::u16string digits;
    size_t lastDigitEnd = s;
    bool lineFeed = false;
    for (; i < limit; ++i) {
      char16_t c = text[i];
      if (isDigitLike(c)) {
        // A sixteenth digit ends the reading. If it directly follows the fifteenth, the test on
        // the next character below rejects the whole reading.
        if (digits.size() == 15) break;
        digits += ocrDigit(c);
        lastDigitEnd = i + 1;
        continue;
      }
      if (c == '(' && i + 1 < text.size() && text[i + 1] == ')') break;
      if (c == '\r' || c == '\n') {
        // "06 1234567" is already valid at a line break, so the next line is left alone; "06 123"
        // is not, and "4567" on the next line completes it to 061234567.
        if (isValidPhone(text.substr(s, lastDigitEnd - s))) break;
        if (c == '\n') {
          // Only "\n" is counted, so "\r\n" is one line break.
          if (lineFeed) break;
          lineFeed = true;
        }
        continue;
      }
      if (!inReadingSet(c)) break;
    }
    if (digits.size() < 8 || digits.size() > 15) return true;
    if (lastDigitEnd < text.size()) {
      char16_t next = text[lastDigitEnd];
      if (isAsciiAlnum(next) || next == '/') return true;
    }
    std::u16string_view o = text.substr(s, lastDigitEnd - s);
    bool lineBreak = o.find_first_of(u"\r\n") != std::u16string_view::npos;
    if (lineBreak && !isValidPhone(o)) return true;
    if (emptyParentheses.test(o)) return true;
    bool labelled = phoneLabelTest(text, s);
    bool punctuated = o.find_first_of(u" .()-") != std::u16string_view::npos;
    if (o.substr(0, 2) == u"00" && !labelled && !punctuated) return true;
    bool international = o[0] == '+' || o.substr(0, 2) == u"00";
    if (!international && !hasItalianNumberShape(digits)) return true;
    if (!labelled) {
      bool lookAlike = o.find_first_of(u"OIl") != std::u16string_view::npos;
      // A blank alone is not enough without a label: "06-1234567" goes on, "06 1234567" is dropped
      // here.
      bool dashed = o.find_first_of(u".-\u2013\u2011") != std::u16string_view::npos;
      if (lookAlike || !(international || dashed)) return true;
      size_t from = s > 35 ? s - 35 : 0;
      if (fileWords.test(text.substr(from, s - from))) return true;
      if (amountAfter.matchAt(text.substr(lastDigitEnd, std::min<size_t>(16, text.size() - lastDigitEnd)), 0)) {
        return true;
      }
    }
    // Applies to labelled readings too. "03-04-2024" has eight digits starting with 0 and passes
    // the Italian shape, so only this test stops it.
    if (dateStart.matchAt(o, 0)) return true;
    out.push_back(makeSpan("TELEFONO", text, s, lastDigitEnd));
    return true;
  });
}

}  // namespace tarvela::detect
