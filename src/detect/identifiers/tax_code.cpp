/*
 * Finds tax codes by two routes: after a label, where malformed or spaced-out codes are accepted,
 * and by shape anywhere in the text. The labelled detector runs a pass for malformed codes and
 * then one for valid codes with white space inside; the baseline detector runs the shape search
 * and then the same malformed pass. Spans are appended pass by pass, so `out` need not be in text
 * order.
 */
#include "detect/identifiers/tax_code.h"

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "detect/identifiers/labels.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"
#include "detect/validators/tax_code_check.h"

namespace tarvela::detect {
namespace {

const Regex& plainShape() {
  static const Regex re("^[A-Z]{6}\\d{2}[A-Z]\\d{2}[A-Z]\\d{3}[A-Z]$");
  return re;
}

// Malformed codes after a label: 15 to 17 letters and digits (dots allowed),
// at least six letters and three digits, and not valid as written.
void malformedAfterLabel(std::u16string_view text, SpanList& out) {
  static const Regex re(
      "(?:codice fiscale|cod\\.\\s?fisc\\.?|C\\.\\s?F\\.|\\bC\\s?F\\b)\\s*(?:(?:n\\.|n°|:)\\s*)?"
      "([A-Za-z0-9][A-Za-z0-9.]{14,17}[A-Za-z0-9])(?![A-Za-z0-9])",
      Regex::kIgnoreCase);
  re.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view code = m.group(text, 1);
    size_t letters = 0, digits = 0, length = 0;
    // Dots are left out of the counts: 16 letters and digits with two dots take up 18 characters
    // but count as 16. The minimums for letters and digits keep out a long plain word after the
    // label.
    for (char16_t c : code) {
      if (c == '.') continue;
      ++length;
      letters += isAsciiLetter(c);
      digits += isAsciiDigit(c);
    }
    if (length >= 15 && length <= 17 && letters >= 6 && digits >= 3 && !isValidTaxCode(code)) {
      out.push_back(makeSpan("CF", text, m.groupStart(1), m.groupEnd(1)));
    }
    return true;
  });
}

// Has to accept every character that the regex in detectBaselineTaxCodes takes as a digit; one
// missing here would hide codes from that regex.
bool isCodeDigit(char16_t c) {
  return isAsciiDigit(c) || c == 'L' || c == 'M' || c == 'N' || (c >= 'P' && c <= 'V');
}

// Where a tax code written in one piece can begin: six letters then a digit
// (or substitution letter), not preceded by a letter or digit.
size_t nextCodeStart(std::u16string_view text, size_t pos) {
  for (size_t c = pos; c + 16 <= text.size(); ++c) {
    if (!isCodeDigit(text[c + 6])) continue;
    if (c > 0 && isAsciiAlnum(text[c - 1])) continue;
    bool letters = true;
    for (size_t i = c; i < c + 6 && letters; ++i) letters = isAsciiLetter(text[i]);
    if (letters) return c;
  }
  return kNoCandidate;
}

}  // namespace

void detectLabelledTaxCodes(std::u16string_view text, SpanList& out) {
  // Every label spelling in the two passes below must also match this gate, or its codes are
  // skipped.
  static const Regex gate("codice|cod\\.|c[.\\s]*f", Regex::kIgnoreCase);
  if (!gate.test(text)) return;
  malformedAfterLabel(text, out);
  static const Regex spaced(
      "(?:codice\\s+fiscale|cod\\.\\s?fisc\\.?|\\bC\\.\\s?F\\.|\\bCF\\b)\\s*(?::\\s*)?"
      "((?:[A-Za-z0-9]\\s*){15}[A-Za-z0-9])(?![A-Za-z0-9])",
      Regex::kIgnoreCase);
  spaced.forEach(text, [&](const Regex::Match& m) {
    // The check gets the code without white space, while the span covers it as written.
    std::u16string compact;
    for (char16_t c : m.group(text, 1)) {
      if (isAsciiAlnum(c)) compact += c;
    }
    if (isValidTaxCode(compact)) out.push_back(makeSpan("CF", text, m.groupStart(1), m.groupEnd(1)));
    return true;
  });
}

void detectBaselineTaxCodes(std::u16string_view text, SpanList& out) {
  static const Regex re(
      "(?<![A-Za-z0-9])[A-Za-z]{6}[0-9LMNPQRSTUV]{2}[A-Za-z][0-9LMNPQRSTUV]{2}[A-Za-z][0-9LMNPQRSTUV]{3}[A-Za-z]"
      "(?![A-Za-z0-9])");
  auto next = [&](size_t pos) { return nextCodeStart(text, pos); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    std::u16string_view code = text.substr(m.start, m.end - m.start);
    // A code that fails the check still counts when it is in upper case, has plain digits in all
    // the digit places and passes the label test.
    if (isValidTaxCode(code) ||
        (plainShape().matchAt(code, 0) && shortLabelTest(text, m.start, labels::taxCodeShort()))) {
      out.push_back(makeSpan("CF", text, m.start, m.end));
    }
    return true;
  });
  malformedAfterLabel(text, out);
}

}  // namespace tarvela::detect
