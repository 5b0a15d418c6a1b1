// Main detection engine: the richer of the two rule sets run on every text.
//
// It replaces special spaces by plain ones (offsets unchanged), runs the
// detectors in two passes — plain patterns first, then the tolerant reading
// of identifiers, e-mail addresses and phone numbers across separators and OCR
// confusions — and joins everything with the union merge. Detectors that need
// a digit are skipped on texts without one.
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
// `shared`, when given, holds findings the baseline engine makes alike.
SpanList mainEngine(std::u16string_view text, const RecognitionOptions& options, DetectionInfo* info = nullptr,
                    SharedFindings* shared = nullptr);

// The text with U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F and U+3000
// replaced by a space (same length).
std::u16string replaceSpecialSpaces(std::u16string_view text);

}  // namespace tarvela::detect
