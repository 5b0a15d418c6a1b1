/*
 * Finds IBANs in two ways. firstPass reads codes in one piece or in groups and takes the check as
 * a parameter, so both engines share it; detectSpacedIbans collects letters and digits across
 * single spaces placed anywhere. Each way has a cheap scan for possible starts, which has to
 * accept every position where its regex could match, or codes would be missed.
 */
#include "detect/identifiers/iban.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "detect/candidate_search.h"
#include "detect/identifiers/labels.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"
#include "detect/validators/iban_check.h"

namespace tarvela::detect {
namespace {

bool isSpace(char16_t c) { return isSpaceChar(c); }

// Where an IBAN can begin: two letters and two digits, not preceded by a letter or digit.
size_t nextIbanStart(std::u16string_view text, size_t pos) {
  for (size_t c = pos; c + 4 <= text.size(); ++c) {
    if (!isAsciiDigit(text[c + 3])) {
      ++c;  // text[c + 3] also rules out c + 1
      continue;
    }
    if (isAsciiDigit(text[c + 2]) && isAsciiLetter(text[c + 1]) && isAsciiLetter(text[c]) &&
        (c == 0 || !isAsciiAlnum(text[c - 1]))) {
      return c;
    }
  }
  return kNoCandidate;
}

void firstPass(std::u16string_view text, SpanList& out, bool (*check)(std::u16string_view) noexcept) {
  static const Regex re("(?<![A-Za-z0-9])[A-Za-z]{2}\\d{2}(?:[ ]?[A-Za-z0-9]){11,30}(?![A-Za-z0-9])");
  static const Regex grouped("^\\S{4}(?: \\S{4})*(?: \\S{1,4})?$");
  auto next = [&](size_t pos) { return nextIbanStart(text, pos); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    bool labelled = isAsciiUpper(text[m.start]) && isAsciiUpper(text[m.start + 1]) &&
                    shortLabelTest(text, m.start, labels::iban());
    std::u16string_view r = text.substr(m.start, m.end - m.start);
    // The match can include trailing words, so the loop cuts from the end. A 27-character code
    // followed by " via" matches with 30 letters and digits; "via" breaks the grouping, and the
    // third cut also drops the space, leaving the 27 characters to be checked.
    while (true) {
      size_t alnum = 0;
      // Worked out afresh each round, because the part cut off may have held the only space or
      // lower-case letter.
      bool hasSpace = false, hasLower = false;
      for (char16_t c : r) {
        if (isSpace(c)) {
          hasSpace = true;
        } else {
          ++alnum;
          hasLower = hasLower || isAsciiLower(c);
        }
      }
      if (alnum < 15) break;
      while (!r.empty() && isSpace(r.back())) r.remove_suffix(1);
      bool wellGrouped = !hasSpace || grouped.matchAt(r, 0).has_value();
      if (wellGrouped && (check(r) || (labelled && !hasLower))) {
        out.push_back(makeSpan("IBAN", text, m.start, m.start + r.size()));
        break;
      }
      r.remove_suffix(1);  // the last letter or digit …
      if (!r.empty() && r.back() == ' ') r.remove_suffix(1);  // … with a space just before it
    }
    return true;
  });
}

// Where a spaced IBAN can begin: a letter not preceded by a letter or digit,
// then a letter and a digit, each after at most one space.
size_t nextSpacedStart(std::u16string_view c, size_t pos) {
  // Reads past the end give a null character, which is no letter, digit or space, so the
  // look-ahead below needs no bounds checks.
  auto at = [&](size_t i) { return i < c.size() ? c[i] : u'\0'; };
  for (size_t s = pos; s + 3 <= c.size(); ++s) {
    if (!isAsciiLetter(c[s]) || (s > 0 && isAsciiAlnum(c[s - 1]))) continue;
    size_t j = s + 1;
    if (at(j) == ' ') ++j;
    if (!isAsciiLetter(at(j))) continue;
    ++j;
    if (at(j) == ' ') ++j;
    if (isAsciiDigit(at(j))) return s;
  }
  return kNoCandidate;
}

}  // namespace

void detectIbans(std::u16string_view text, SpanList& out) { firstPass(text, out, isValidIban); }

void detectBaselineIbans(std::u16string_view text, SpanList& out) { firstPass(text, out, isValidIbanBaseline); }

void detectSpacedIbans(std::u16string_view c, SpanList& out) {
  static const Regex re("(?<![A-Za-z0-9])[A-Za-z] ?[A-Za-z] ?\\d ?\\d");
  auto next = [&](size_t pos) { return nextSpacedStart(c, pos); };
  forEachCandidateMatch(c, re, next, [&](const Regex::Match& m) {
    bool hasSpace = false;
    std::u16string collected;
    for (size_t i = m.start; i < m.end; ++i) {
      if (c[i] == ' ') {
        hasSpace = true;
      } else {
        collected += c[i];
      }
    }
    if (!hasSpace) {
      size_t run = 0;
      while (m.end + run < c.size() && isAsciiAlnum(c[m.end + run])) ++run;
      // With the four characters already matched, a run of 11 to 30 makes 15 to 34 in all, the
      // lengths firstPass takes in one piece.
      if (run >= 11 && run <= 30) return true;  // the ordinary detector reads it
    }
    size_t lastEnd = 0;
    for (size_t i = m.end; i < c.size() && collected.size() < 34; ++i) {
      char16_t ch = c[i];
      if (ch == ' ') continue;
      if (!isAsciiAlnum(ch)) break;
      collected += ch;
      bool boundary = i + 1 >= c.size() || !isAsciiAlnum(c[i + 1]);
      // Tested only where a word ends, so a code is never cut inside one. The loop reads on after
      // a success, so the longest valid reading within 34 characters wins; a lastEnd of 0 means
      // none.
      if (collected.size() >= 15 && boundary && isValidIban(collected)) lastEnd = i + 1;
    }
    if (lastEnd) out.push_back(makeSpan("IBAN", c, m.start, lastEnd));
    return true;
  });
}

}  // namespace tarvela::detect
