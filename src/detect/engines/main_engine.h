// Main detection engine: the richer of the two rule sets run on every text.
//
// It replaces special spaces by plain ones (offsets unchanged), decides
// whether the text can hold person names at all, and runs the detectors in a
// fixed order: plain patterns first (identifiers, e-mail addresses,
// addresses, the collapsed-whitespace pass), then the tolerant reading of
// identifiers, e-mail addresses and phone numbers across separators and OCR
// confusions, then case numbers, plates and dates, then the person rules —
// explicit name labels and the signature-block pass (explicit name spans,
// which take precedence), names before "nato"/"born", initials, the
// person-name scan — and the dictionary. Person names inside institution,
// product and place phrases are dropped, everything is joined with the union
// merge, and every further occurrence of a name found is added (coherence).
// Detectors that need a digit are skipped on texts without one; person rules
// are skipped on texts without a capitalised word that could start a name.
//
// With labelled spans (the labelled-field pass's findings, given by the
// labelled re-run of the combined detection), labelled person values join the
// explicit name spans, labelled companies are admitted at the end, and person
// and company spans inside field values that are not names are dropped.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

class SharedFindings;

// Spans sorted by start, without overlaps, values sliced from `text`.
// `info`, when given, receives whether the text can hold person names;
// `shared`, when given, holds findings the baseline engine makes alike;
// `labelled`, when given, are the labelled-field pass's spans.
SpanList mainEngine(std::u16string_view text, const RecognitionOptions& options, DetectionInfo* info = nullptr,
                    SharedFindings* shared = nullptr, const SpanList* labelled = nullptr);

// The text with U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F and U+3000
// replaced by a space (same length).
std::u16string replaceSpecialSpaces(std::u16string_view text);

// True when the text holds one of those special spaces.
bool hasSpecialSpace(std::u16string_view text) noexcept;

}  // namespace tarvela::detect
