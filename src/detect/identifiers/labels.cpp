/*
 * Holds the label patterns, all matched without regard to case and each compiled on the first call
 * of its function.
 */
#include "detect/identifiers/labels.h"

#include "core/regex.h"

namespace tarvela::detect::labels {

const Regex& taxCodeShort() {
  static const Regex re("(?:codice\\s+fiscale|cod\\.\\s?fisc|\\bc\\.\\s?f\\.|\\bcf\\b)", Regex::kIgnoreCase);
  return re;
}

// Blanks are spaces and tabs only, so a match cannot run over a line break as it can with \s in
// taxCodeShort.
const Regex& taxCodeLine() {
  static const Regex re(
      "(?:codice[ \\t]+fiscale|cod\\.[ \\t]?fisc\\.?|\\bc\\.[ \\t]?f\\.|\\bcf\\b|\\b(?:tax|fiscal)[ \\t]+code\\b)",
      Regex::kIgnoreCase);
  return re;
}

const Regex& taxCodeHeader() {
  static const Regex re(
      "(?:codic[ei][ \\t]+fiscal[ei]|cod\\.[ \\t]?fisc|\\bc\\.[ \\t]?f\\.|\\bcf\\b|\\b(?:tax|fiscal)[ \\t]+codes?\\b)",
      Regex::kIgnoreCase);
  return re;
}

const Regex& vatShort() {
  static const Regex re("\\b(?:p\\.?\\s?iva|partita\\s+iva|vat(?:\\s+(?:no\\.?|number))?)\\b", Regex::kIgnoreCase);
  return re;
}

// Also takes dots between the letters, as in "P.I.V.A", which vatShort does not.
const Regex& vatLine() {
  static const Regex re("\\b(?:p\\.?[ \\t]?i\\.?v\\.?a\\.?|partita[ \\t]+iva|vat(?:[ \\t]+(?:no\\.?|number))?)\\b",
                        Regex::kIgnoreCase);
  return re;
}

const Regex& iban() {
  static const Regex re("\\biban\\b", Regex::kIgnoreCase);
  return re;
}

const Regex& ibanHeader() {
  static const Regex re("\\bibans?\\b", Regex::kIgnoreCase);
  return re;
}

}  // namespace tarvela::detect::labels
