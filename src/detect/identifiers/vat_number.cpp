/*
 * Finds eleven-digit runs with an optional IT prefix in one regex pass. A passing check digit is
 * enough by itself; the text before the match is searched for a label only when that check fails.
 */
#include "detect/identifiers/vat_number.h"

#include "core/regex.h"
#include "detect/identifiers/labels.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"
#include "detect/validators/vat_check.h"

namespace tarvela::detect {

void detectVatNumbers(std::u16string_view text, SpanList& out) {
  static const Regex re("(?<![A-Za-z0-9])(?:IT\\s?)?\\d{11}(?![0-9])");
  re.forEach(text, [&](const Regex::Match& m) {
    std::u16string compact;
    for (char16_t c : text.substr(m.start, m.end - m.start)) {
      if (isAsciiAlnum(c)) compact += c;
    }
    if (isValidVatNumber(compact) || shortLabelTest(text, m.start, labels::vatShort())) {
      out.push_back(makeSpan("PIVA", text, m.start, m.end));
    }
    return true;
  });
}

}  // namespace tarvela::detect
