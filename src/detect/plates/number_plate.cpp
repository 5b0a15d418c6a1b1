/*
 * Appends a "TARGA" span to the caller's list for each match of a plate pattern; the two detectors
 * differ only in the letters they accept.
 */
#include "detect/plates/number_plate.h"

#include "core/regex.h"

namespace tarvela::detect {
namespace {

void plates(std::u16string_view text, const Regex& re, SpanList& out) {
  re.forEach(text, [&](const Regex::Match& m) {
    out.push_back(makeSpan("TARGA", text, m.start, m.end));
    return true;
  });
}

}  // namespace

void detectNumberPlates(std::u16string_view text, SpanList& out) {
  // The lookarounds refuse a plate inside a longer token, as in "XAB123CD".
  static const Regex re(
      "(?<![A-Za-z0-9])[A-HJ-NPR-TV-Z]{2}\\s?\\d{3}\\s?[A-HJ-NPR-TV-Z]{2}(?![A-Za-z0-9])");
  plates(text, re, out);
}

void detectBaselineNumberPlates(std::u16string_view text, SpanList& out) {
  static const Regex re("(?<![A-Za-z0-9])[A-HJ-NPR-Z]{2}\\s?\\d{3}\\s?[A-HJ-NPR-Z]{2}(?![A-Za-z0-9])");
  plates(text, re, out);
}

}  // namespace tarvela::detect
