/*
 * Finds phone numbers in two stages: a regex matches at start positions offered by a quick scan,
 * then digit counts and the surrounding text decide whether the match becomes a "TELEFONO" span.
 * For Italian numbers shape() first cuts surplus trailing groups and splits off the prefix; the
 * later tests work on that shortened text, so a span can end before its match does. International
 * numbers share one helper that counts digits and looks for a separator. The scans repeat
 * conditions of the regexes, so the two have to change together.
 */
#include "detect/contacts/phone.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "detect/candidate_search.h"
#include "detect/char_scan.h"
#include "detect/contacts/phone_rules.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

// Where an Italian number can begin: "(", "+", "0" or "3", or a digit right
// after "(0)" and at most one white-space character (`anySpace`) or space or
// tab; never after a word character or "+".
size_t nextItalianStart(std::u16string_view text, size_t pos, bool anySpace) {
  for (size_t c = pos; c < text.size(); ++c) {
    char16_t x = text[c];
    if (x != '(' && x != '+' && !isAsciiDigit(x)) continue;
    // Same condition as the lookbehind (?<![\w+]) in the regexes: the "0" in "A06" is not offered
    // as a start.
    if (c > 0 && (isWordChar(text[c - 1]) || text[c - 1] == '+')) continue;
    if (x == '(' || x == '+' || x == '0' || x == '3') return c;
    size_t p = c;  // a digit 1-9: only after "(0)"
    // On the first "1" of "(0) 11 1234567" this steps back over the blank and finds "(0)" in the
    // three characters before it. `anySpace` has to agree with the regex in use: \s in the
    // baseline one, space or tab in the other.
    if (p > 0 && (anySpace ? maybeSpace(text[p - 1]) : (text[p - 1] == ' ' || text[p - 1] == '\t'))) --p;
    if (p >= 3 && text.substr(p - 3, 3) == u"(0)") return c;
  }
  return kNoCandidate;
}

// Where an international number can begin: "+" or "00", not after a word character or "+".
size_t nextInternationalStart(std::u16string_view text, size_t pos) {
  for (size_t c = findEitherCodeUnit(text, pos, u'+', u'0'); c < text.size();
       c = findEitherCodeUnit(text, c + 1, u'+', u'0')) {
    char16_t x = text[c];
    // A lone "0" opens no international number; in "0044" the first "0" qualifies because a second
    // one follows.
    if (x == '0' && !(c + 1 < text.size() && text[c + 1] == '0')) continue;
    if (c == 0 || (!isWordChar(text[c - 1]) && text[c - 1] != '+')) return c;
  }
  return kNoCandidate;
}

bool isSeparator(char16_t c) { return isSpaceChar(c) || c == '.' || c == '/' || c == '-'; }

size_t digitCount(std::u16string_view s) {
  size_t n = 0;
  for (char16_t c : s) n += isAsciiDigit(c);
  return n;
}

struct Candidate {
  std::u16string_view r;     // the match, possibly shortened
  std::u16string_view rest;  // r without its prefix
  bool prefixed = false;
};

// Steps shared by both engines: strip trailing groups beyond eleven national digits.
Candidate shape(std::u16string_view match) {
  // Only digits after the prefix count towards the eleven. "06 1234567 12345" has 14, so the last
  // group goes and "06 1234567" with 9 remains.
  Candidate c;
  c.r = match;
  size_t prefixLength = italianPrefixLength(match);
  c.prefixed = prefixLength > 0;
  while (digitCount(c.r.substr(prefixLength)) > 11) {
    size_t i = c.r.size();
    while (i > 0 && isAsciiDigit(c.r[i - 1])) --i;
    // A last group with no separator before it cannot be cut: "061234567890" keeps its 12 digits,
    // and the callers drop it by their own limit of 11.
    if (i == c.r.size() || i == 0 || !isSeparator(c.r[i - 1])) break;
    while (i > 0 && isSeparator(c.r[i - 1])) --i;
    c.r = c.r.substr(0, i);
  }
  // Cutting can leave the bare prefix: "+39 061234567890" shrinks to "+39", `rest` is then empty
  // and the callers reject it for having no national digits.
  c.rest = c.r.substr(std::min(prefixLength, c.r.size()));
  return c;
}

// Length of the run of ASCII digits at `i`.
size_t digitRun(std::u16string_view s, size_t i) {
  size_t e = i;
  while (e < s.size() && isAsciiDigit(s[e])) ++e;
  return e - i;
}

bool isDateSeparator(char16_t c) { return c == '.' || c == '/' || c == '-'; }

// "d/m/yy" … "dd.mm.yyyy" or "m-yyyy" at the start, ending at a word boundary.
bool beginsLikeDate(std::u16string_view r) {
  // "03.12.2024" has runs of 2, 2 and 4 digits and is a date; in "06-1234567" the second run has
  // 7, so it is not. Text starting with "+" or "(" has no leading run and fails here at once.
  size_t a = digitRun(r, 0);
  if (a < 1 || a > 2 || a >= r.size() || !isDateSeparator(r[a])) return false;
  size_t bStart = a + 1, b = digitRun(r, bStart);
  auto boundaryAfter = [&](size_t end) { return end == r.size() || !isWordChar(r[end]); };
  if (b == 4 && boundaryAfter(bStart + 4)) return true;
  if (b < 1 || b > 2 || bStart + b >= r.size() || !isDateSeparator(r[bStart + b])) return false;
  size_t cStart = bStart + b + 1, c = digitRun(r, cStart);
  return c >= 2 && c <= 4 && boundaryAfter(cStart + c);
}

// A "/" followed by two to four digits that end the text.
bool endsWithYearLikeSlash(std::u16string_view r) {
  size_t n = 0;
  while (n < r.size() && isAsciiDigit(r[r.size() - 1 - n])) ++n;
  return n >= 2 && n <= 4 && n < r.size() && r[r.size() - 1 - n] == '/';
}

// A digit, a ".", "/" or "-" and at most one white-space character right before `start`.
bool afterDigitAndSeparator(std::u16string_view text, size_t start) {
  // Catches a match that begins in the middle of a longer figure, such as "0612345678" in
  // "15.0612345678" or "15. 0612345678".
  size_t i = start;
  if (i > 0 && isSpaceChar(text[i - 1]) && i >= 3 && isDateSeparator(text[i - 2]) && isAsciiDigit(text[i - 3])) {
    return true;
  }
  return i >= 2 && isDateSeparator(text[i - 1]) && isAsciiDigit(text[i - 2]);
}

// Parentheses count as well, so "(06)1234567" is separated although it holds no blank or
// punctuation.
bool isSeparated(std::u16string_view rest) {
  for (char16_t c : rest) {
    if (isSpaceChar(c) || c == '.' || c == '/' || c == '(' || c == ')' || c == '-') return true;
  }
  return false;
}

bool isBareMobile(std::u16string_view r) {
  if (r.size() != 10 || r[0] != '3') return false;
  for (char16_t c : r) {
    if (!isAsciiDigit(c)) return false;
  }
  return true;
}

void international(std::u16string_view text, const Regex& re, SpanList& out) {
  auto next = [&](size_t pos) { return nextInternationalStart(text, pos); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    std::u16string_view r = text.substr(m.start, m.end - m.start);
    // The country code and a leading "00" are counted too: "0044 20 1234 5678" has 14 of the 15
    // digits allowed.
    size_t digits = digitCount(r);
    bool separated = false;
    for (char16_t c : r) separated = separated || c == ' ' || c == '.' || c == '(' || c == ')' || c == '-';
    if (digits >= 8 && digits <= 15 && (r[0] == '+' || separated)) out.push_back(makeSpan("TELEFONO", text, m.start, m.end));
    return true;
  });
}

}  // namespace

// A phone keyword before the match waives the file, amount and slash tests, lowers the minimum
// from 8 to 6 national digits and lets an unseparated number through. The date tests apply with or
// without it.
void detectItalianPhones(std::u16string_view text, SpanList& out) {
  // The lookbehind on "(0)" admits an area code without its zero: in "+39 (0)11 1234567" the
  // prefix part takes "+39 (0)" and the area code is "11". The zero stays in `rest`, which makes
  // 10 national digits.
  static const Regex re(
      "(?<![\\w+])(?:(?:\\(\\+39\\)|(?:\\+|00)39)[ \\t.-]{0,8}(?:\\(0\\)[ \\t]?)?)?"
      "(?:\\(0\\d{1,3}\\)|0\\d{1,3}|3\\d{2}|(?<=\\(0\\)|\\(0\\)[ \\t])[1-9]\\d{1,3})"
      "(?:(?:[ \\t]?[./-][ \\t]?|[ \\t]{1,8})?\\d{2,8}){1,4}(?![\\w/])");
  // Anchored by $, so the word must stand directly before the number, with at most blanks, dots,
  // colons or an "n." in between.
  static const Regex fileOrAmountBefore(
      "(?:\\b(?:pratica|protocollo|prot\\.?|fattura|importo|saldo|cap)|R\\.?[ \\t]{0,8}G\\.?|[€$£])[ \\t.:]*"
      "(?:n\\.?[ \\t]{0,8})?$",
      Regex::kIgnoreCase);
  static const Regex amountAfter("(?:,\\d{2}\\b|[ \\t]{0,8}(?:euro|EUR)\\b)", Regex::kIgnoreCase);
  auto next = [&](size_t pos) { return nextItalianStart(text, pos, false); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    Candidate c = shape(text.substr(m.start, m.end - m.start));
    size_t national = digitCount(c.rest);
    bool keyword = phoneKeywordBefore(text, m.start);
    size_t from45 = m.start > 45 ? m.start - 45 : 0;
    if (!keyword && fileOrAmountBefore.test(text.substr(from45, m.start - from45))) return true;
    size_t rEnd = m.start + c.r.size();
    // The window starts after the shortened number, not after the whole match, because only the
    // shortened part would be reported.
    if (!keyword && !c.prefixed && amountAfter.test(text.substr(rEnd, std::min<size_t>(15, text.size() - rEnd)))) {
      return true;
    }
    if (national < (keyword ? 6u : 8u) || national > 11) return true;
    if (beginsLikeDate(c.r) || afterDigitAndSeparator(text, m.start)) return true;
    // Without a prefix or keyword the number must look like a phone by itself: "06 12345678" has a
    // separator and "3331234567" is a bare mobile, but "0612345678" is dropped.
    if (!(c.prefixed || isSeparated(c.rest) || keyword || isBareMobile(c.r))) return true;
    if (!keyword && endsWithYearLikeSlash(c.r)) return true;
    out.push_back(makeSpan("TELEFONO", text, m.start, rEnd));
    return true;
  });
}

void detectInternationalPhones(std::u16string_view text, SpanList& out) {
  static const Regex re(
      "(?<![\\w+])(?:\\+|00)(?!39)[1-9]\\d{0,2}(?:[ \\t.-]{0,8}\\(\\d{1,4}\\))?(?:[ \\t.-]{0,8}\\d{1,4}){2,5}(?![\\w/])");
  international(text, re, out);
}

void detectBaselineItalianPhones(std::u16string_view text, SpanList& out) {
  // \s also takes a line break, so a number may continue on the next line, but a gap made only of
  // white space may be just one character wide.
  static const Regex re(
      "(?<![\\w+])(?:(?:\\(\\+39\\)|(?:\\+|00)39)[\\s.-]?(?:\\(0\\)\\s?)?)?"
      "(?:\\(0\\d{1,3}\\)|0\\d{1,3}|3\\d{2}|(?<=\\(0\\)|\\(0\\)\\s)[1-9]\\d{1,3})"
      "(?:(?:\\s?[./-]\\s?|\\s)?\\d{2,8}){1,4}(?![\\w/])");
  auto next = [&](size_t pos) { return nextItalianStart(text, pos, true); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    Candidate c = shape(text.substr(m.start, m.end - m.start));
    size_t national = digitCount(c.rest);
    bool keyword = phoneKeywordBefore(text, m.start);
    // With no file or amount test before this, "fattura 06 1234567" is reported here and dropped
    // by detectItalianPhones.
    if (national < (keyword ? 6u : 8u) || national > 11) return true;
    if (beginsLikeDate(c.r) || afterDigitAndSeparator(text, m.start)) return true;
    if (!(c.prefixed || isSeparated(c.rest) || keyword || isBareMobile(c.r))) return true;
    // A keyword does not waive this test: "tel 06 123456/78" is dropped here, while
    // detectItalianPhones reports it.
    if (endsWithYearLikeSlash(c.r)) return true;
    out.push_back(makeSpan("TELEFONO", text, m.start, m.start + c.r.size()));
    return true;
  });
}

void detectBaselineInternationalPhones(std::u16string_view text, SpanList& out) {
  static const Regex re(
      "(?<![\\w+])(?:\\+|00)(?!39)[1-9]\\d{0,2}(?:[ .-]?\\(\\d{1,4}\\))?(?:[ .-]?\\d{1,4}){2,5}(?![\\w/])");
  international(text, re, out);
}

}  // namespace tarvela::detect
