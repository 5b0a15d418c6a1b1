// Detector of dates of birth ("DATA").
//
// Only dates of birth are personal data here: an ISO date, a numeric
// day-month-year date or a day with a month name and a four-digit year is
// reported when a birth word ("nato", "nata", "nascita", "born", "birth")
// stands at most 50 characters before it in the same sentence and line with
// no digit in between, or when it stands in a table row that also holds a
// tax code. Both engines use it.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectBirthDates(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
