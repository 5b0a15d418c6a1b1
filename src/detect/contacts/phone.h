// Detectors of phone numbers ("TELEFONO") in one piece or in groups.
//
// detectItalianPhones: an optional +39 / 0039 / (+39) prefix, an area code
// (0 and up to three digits), a mobile prefix (3 and two digits) or, after
// "(0)", a digit 1–9, then one to four groups of digits. Numbers that are
// file, invoice or amount numbers ("fattura 06 1234567", "1234567,00 euro"),
// dates, or bare digit strings without a phone keyword are not reported.
// The main engine runs it on text whose white-space runs are single spaces.
// detectInternationalPhones: a country code other than 39 with "+" or "00"
// and separated groups, 8 to 15 digits.
// The baseline variants run on the text as written with single white-space
// characters as separators and without the file/amount tests.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectItalianPhones(std::u16string_view text, SpanList& out);
void detectInternationalPhones(std::u16string_view text, SpanList& out);
void detectBaselineItalianPhones(std::u16string_view text, SpanList& out);
void detectBaselineInternationalPhones(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
