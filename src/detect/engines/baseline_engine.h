// Baseline detection engine: the older, simpler rule set.
//
// It runs every detector on every text (no digit gates, no tolerant reading,
// no collapsed-whitespace pass) and reads the text exactly as given (special
// spaces are not replaced). In this order: tax codes, VAT numbers, IBANs,
// e-mail addresses, Italian and international phone numbers, number plates,
// case numbers, dates of birth, Italian, US/UK and German street addresses,
// Italian addresses in capitals, places after "nato a"/"born in", names
// before "nato"/"born", companies, its own person-name scan (the words of
// quoted phrases are never names), the supplied spans and the dictionary.
// Overlaps are resolved by keeping whole spans (selection merge: dictionary
// first, then the longer, then the stronger category, then the earlier)
// instead of joining them. Then person names without a given name take in
// the capitalised word before them, and every further occurrence of a
// surname or company found is added, with a second selection merge.
// Its spans fill the gaps the main engine leaves and give placeholders a
// stable identity.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

class SharedFindings;

// Spans sorted by start, without overlaps; spans of disabled categories
// removed (dictionary spans included). `shared`, when given, holds findings
// the main engine makes alike.
SpanList baselineEngine(std::u16string_view text, const RecognitionOptions& options, SharedFindings* shared = nullptr);

}  // namespace tarvela::detect
