/*
 * Supplies the line tests that reduction steps use to recognise page numbers, contents entries,
 * amounts, links and Markdown structure. The regular expressions live in function-local statics
 * and are handed out by reference, so callers share one compiled object for the life of the
 * program. The scanners at the end use no expression: they walk the UTF-16 units of the view,
 * allocate nothing and accept empty input, for which they return false.
 */
#include "reduce/reduce_patterns.h"

#include "core/unicode.h"
#include "core/utf.h"
#include "reduce/text_lines.h"

namespace tarvela::reduce {

const Regex& amountWords() {
  // The word boundaries hold for the words alone, so "iva" is not found inside "privato"; "€"
  // stands outside them because it is no word character and would fail a boundary test next to a
  // space.
  static const Regex re(
      "\\b(?:totale|importo|saldo|dovuto|prezzo|canone|corrispettivo|compenso|spese|iva|euro|eur|total|"
      "amount|due|price|fee|vat)\\b|€",
      Regex::kIgnoreCase);
  return re;
}

const Regex& pageNumberLine() {
  // The label is required, so a line holding just "12" does not match.
  static const Regex re(
      "^\\s*(?:-\\s*)?(?:pag(?:ina|\\.)?|page)\\s*\\d{1,4}(?:\\s*(?:\\/|di|of)\\s*\\d{1,4})?(?:\\s*-)?\\s*$",
      Regex::kIgnoreCase);
  return re;
}

const Regex& pageMarker() {
  static const Regex re(
      "\\b(?:pag(?:ina|e|\\.)?|foglio|sheet|p\\.)\\s*\\d|\\d\\s*(?:\\/|di|of)\\s*\\d{1,4}\\s*$|\\d{1,2}:\\d{2}|"
      "\\b\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}\\b",
      Regex::kIgnoreCase);
  return re;
}

const Regex& tocLine() {
  static const Regex re("^\\s*.{2,120}?(?:\\s*\\.{4,}|\\s*…{2,}|\\t)\\s*\\d{1,4}(?:\\s+\\d{1,4})?\\s*$");
  return re;
}

const Regex& shortTocLine() {
  // With at most three digits, "Oggetto .... 1200" fails here but passes tocLine.
  static const Regex re("^\\s*.{2,120}?(?:\\s*\\.{4,}|\\s*…{2,})\\s*\\d{1,3}(?:\\s+\\d{1,3})?\\s*$");
  return re;
}

const Regex& leaderTocLine() {
  static const Regex re("^\\s*.{2,120}?(?:\\s*\\.{4,}|\\s*…{2,})\\s*\\d{1,4}(?:\\s+\\d{1,4})?\\s*$");
  return re;
}

const Regex& tocHeading() {
  static const Regex re("^(?:indice|sommario|contents|table of contents)\\s*:?$", Regex::kIgnoreCase);
  return re;
}

const Regex& emailAddress() {
  // The look-arounds require a delimiter (or the line's edge) on both sides.
  static const Regex re(
      "(?<![^\\s<(\\[\"'«:;,])[A-Za-z0-9][A-Za-z0-9._%+-]*@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}"
      "(?![^\\s>)\\]\"'».,;:])");
  return re;
}

const Regex& emailLabel() {
  static const Regex re("^\\s*(?:e-?mail|pec|posta(?: elettronica)?)\\s*:", Regex::kIgnoreCase);
  return re;
}

const Regex& webLink() {
  static const Regex re("https?:\\/\\/[^\\s<>()\\[\\]\"'«»]*[^\\s<>()\\[\\]\"'«».,;:!?]");
  return re;
}

const Regex& referenceMarker() {
  static const Regex re("\\[(?:L|R)\\d+\\]");
  return re;
}

bool hasSentenceBoundary(std::u16string_view text) noexcept {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != '.' && c != ';' && c != '!' && c != '?') continue;
    // Two letters (code points) just before the punctuation.
    size_t p = i;
    // Stopping at two letters bounds the look back for each mark, and rules out one-letter
    // abbreviations: in "n. Il" just one letter precedes the full stop.
    int letters = 0;
    while (letters < 2 && p > 0) {
      size_t q = p - 1;
      // A surrogate pair is stepped over whole, so it counts as one letter.
      if (q > 0 && isLowSurrogate(text[q]) && isHighSurrogate(text[q - 1])) --q;
      if (!unicode::isLetter(codePointAt(text, q).value)) break;
      ++letters;
      p = q;
    }
    if (letters < 2) continue;
    size_t j = i + 1;
    if (j >= text.size() || !isSpaceUnit(text[j])) continue;
    while (j < text.size() && isSpaceUnit(text[j])) ++j;
    if (j < text.size() && unicode::isUpper(codePointAt(text, j).value)) return true;
    i = j - 1;  // the white-space run was seen; go on after it
  }
  return false;
}

bool startsWithBlockMarker(std::u16string_view line) noexcept {
  if (line.empty()) return false;
  auto spaceAt = [&](size_t k) { return k < line.size() && isSpaceUnit(line[k]); };
  char16_t c = line[0];
  if (c == '#') {
    size_t k = 0;
    while (k < line.size() && line[k] == '#') ++k;
    // Seven or more "#" fail, as does a run that ends the line without white space.
    return k <= 6 && spaceAt(k);
  }
  if (c == '-' || c == '+' || c == '*' || c == '>') return spaceAt(1);
  if (c == '|') return true;
  if (c >= '0' && c <= '9') {
    size_t k = 0;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9') ++k;
    // "12) x" passes; "3.5" fails because a digit follows the full stop.
    return k < line.size() && (line[k] == '.' || line[k] == ')') && spaceAt(k + 1);
  }
  return line.starts_with(u"```") || line.starts_with(u"~~~");
}

bool isTableRow(std::u16string_view line) noexcept {
  std::u16string_view t = trimView(line);
  // The length test keeps a lone "|" from serving as both edges, and protects front() and back()
  // from an empty view.
  if (t.size() < 2 || t.front() != '|' || t.back() != '|') return false;
  // "." of the row pattern matches no line terminator.
  for (char16_t c : t) {
    if (c == '\r' || c == '\n' || c == 0x2028 || c == 0x2029) return false;
  }
  return true;
}

}  // namespace tarvela::reduce
