/*
 * Repeats some detectors on a copy of the text in which each white-space run is a single space, to
 * find values broken up by wide gaps or line breaks. A gate first checks whether the text holds
 * anything worth the second pass. The copy records its shortened runs, and these translate offsets
 * both ways: known addresses go into the copy to be shaped, and all results come back to the
 * original text before joining the caller's list.
 */
#include "detect/engines/collapsed_whitespace.h"

#include <algorithm>

#include "core/regex.h"
#include "core/unicode.h"
#include "detect/addresses/italian_address.h"
#include "detect/contacts/phone.h"
#include "detect/contacts/phone_rules.h"
#include "detect/identifiers/iban.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

bool gateOpen(std::u16string_view text, const SpanList& rules) {
  static const Regex streetType(
      "\\b(?:L\\.go|V\\.lo|Via|V\\.le|Viale|P\\.le|Vicolo|Vico|Piazza|P\\.zza|P\\.za|Piazzale|Piazzetta|Corso|C\\.so|"
      "Largo|Strada|Str\\.|Località|Loc\\.|Contrada|C\\.da|Borgo|Lungomare|Lungotevere|Lungarno|Salita|Traversa|Rione|"
      "Galleria|Circonvallazione|Viottolo|Calle|Frazione|Fraz\\.)(?!\\p{L})",
      Regex::kIgnoreCase);
  if (streetType.test(text)) return true;
  for (const Span& s : rules) {
    if (s.type == "INDIRIZZO") return true;
  }
  static const Regex identifierLike(
      "(?<![A-Za-z0-9])[A-Za-z]\\s?[A-Za-z]\\s?\\d\\s?\\d|\\b[Ii][Bb][Aa][Nn]\\b|[+(\\d][\\d\\s()./-]{5,}");
  bool open = false;
  identifierLike.forEach(text, [&](const Regex::Match& m) {
    // A match starting with a letter opens the gate at once. A number-like run needs a digit at
    // offset 6 or later: "123 456" opens it, "12 (34" does not.
    if (isAsciiLetter(text[m.start])) {
      open = true;
    } else {
      for (size_t i = m.start + 6; i < m.end && !open; ++i) open = isAsciiDigit(text[i]);
    }
    return !open;
  });
  return open;
}

// A phone span read across a line break: cut at the break when the first line
// is a valid number, keep it whole when it is valid as a whole, else drop it.
bool applyLineBreakRule(std::u16string_view text, Span& span) {
  // The span already has original offsets here, so a break that the copy showed as a space is
  // visible again.
  std::u16string_view value = text.substr(span.start, span.end - span.start);
  size_t brk = value.find_first_of(u"\r\n");
  if (brk == std::u16string_view::npos) return true;
  std::u16string_view first = value.substr(0, brk);
  if (isValidPhone(first)) {
    while (!first.empty() && isSpaceChar(first.back())) first.remove_suffix(1);
    if (first.empty()) return false;
    span.end = span.start + first.size();
    return true;
  }
  return isValidPhone(value);
}

}  // namespace

const CollapsedText::Run* CollapsedText::runAtOrBefore(size_t k) const {
  // The binary search relies on runs being added from left to right, as collapseWhitespace does.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), k, [](size_t p, const Run& r) { return p < r.position; });
  return it == runs_.begin() ? nullptr : &*std::prev(it);
}

size_t CollapsedText::positionOf(size_t original) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), original,
                             [](size_t p, const Run& r) { return p < r.originalStart; });
  if (it == runs_.begin()) return original;
  const Run& r = *std::prev(it);
  // For "a   b" the run has position 1 and original range 1 to 4. Original 2 falls in the run and
  // gives 1; original 4, the "b", gives 1 + 1 + 0 = 2.
  return original < r.originalEnd ? r.position : r.position + 1 + (original - r.originalEnd);
}

size_t CollapsedText::startOf(size_t k) const {
  const Run* r = runAtOrBefore(k);
  if (!r) return k;
  // The reverse of positionOf: in "a   b", 1 gives the run's start 1, and 2 gives 4 + (2 - 1 - 1)
  // = 4.
  return r->position == k ? r->originalStart : r->originalEnd + (k - r->position - 1);
}

// Takes the last position of a span, not its exclusive end, and returns the exclusive original
// end. In "a   b", 1 gives 4 and 2 gives 5.
size_t CollapsedText::endOf(size_t k) const {
  const Run* r = runAtOrBefore(k);
  if (!r) return k + 1;
  return r->position == k ? r->originalEnd : r->originalEnd + (k - r->position);
}

CollapsedText collapseWhitespace(std::u16string_view text) {
  CollapsedText c;
  c.text.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t j = i;
    while (j < text.size() && !isSpaceChar(text[j])) ++j;
    c.text.append(text.substr(i, j - i));  // a stretch without white space, as it is
    if (j == text.size()) break;
    i = j++;
    while (j < text.size() && isSpaceChar(text[j])) ++j;
    // Only runs longer than one character shift offsets, so single ones are not recorded. The run
    // is added before its space is appended, while the copy's size is still that space's index.
    if (j - i > 1) c.addRun(c.text.size(), i, j);
    c.text += u' ';
    i = j;
  }
  return c;
}

void collapsedWhitespacePass(std::u16string_view text, SpanList& rules) {
  if (!gateOpen(text, rules)) return;
  CollapsedText c = collapseWhitespace(text);
  SpanList pass;
  detectSpacedIbans(c.text, pass);
  detectItalianPhones(c.text, pass);
  detectInternationalPhones(c.text, pass);
  detectItalianAddresses(c.text, pass);
  // Addresses found in the first pass are shaped here too (they also stay in `rules`).
  for (const Span& s : rules) {
    if (s.type == "INDIRIZZO" && s.end > s.start) {
      // The last unit is mapped and 1 added because `end` is exclusive; for "a   b", 0 to 5
      // becomes 0 to 3.
      pass.push_back(makeSpan("INDIRIZZO", c.text, c.positionOf(s.start), c.positionOf(s.end - 1) + 1));
    }
  }
  addCityPrefix(c.text, pass);
  extendAddresses(c.text, pass);
  // Needs the original text as well, since the copy no longer shows where lines end.
  trimAddressesAtLineBreaks(text, c, pass);
  for (Span& s : pass) {
    s.start = c.startOf(s.start);
    s.end = c.endOf(s.end - 1);
    if (s.type == "TELEFONO" && !applyLineBreakRule(text, s)) continue;
    // Sliced after the line-break rule, which may have moved the end, and from the original text,
    // so the value keeps its real white space.
    s.value = std::u16string(text.substr(s.start, s.end - s.start));
    rules.push_back(std::move(s));
  }
}

}  // namespace tarvela::detect
