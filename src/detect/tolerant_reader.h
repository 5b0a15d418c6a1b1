// Tolerant reader: reads an identifier of known length written across
// separators (spaces, tabs, line breaks, ".", "-") and OCR confusions.
//
// From a position it collects up to n letters and digits, as written,
// crossing at most 8 separators in a row and at most one line feed, within 128
// characters. For a VAT number every digit position must be a digit or an OCR
// look-alike (O, I, l); for an IBAN the two check digits must. The reading
// fails when the code runs on into a further letter or digit.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvela::detect {

enum class ReadingKind { TaxCode, Iban, Vat };

struct ReadCode {
  std::u16string value;  // the letters and digits as written
  size_t end = 0;        // just past the last one
};

std::optional<ReadCode> readTolerant(std::u16string_view text, size_t position, size_t n, ReadingKind kind);

}  // namespace tarvela::detect
