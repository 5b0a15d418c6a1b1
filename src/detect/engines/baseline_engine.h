// Baseline detection engine: the older, simpler rule set.
//
// It runs every detector on every text (no digit gates, no tolerant reading,
// no collapsed-whitespace pass), reads the text exactly as given, and keeps
// whole spans when they overlap (selection merge: dictionary first, then the
// longer, then the stronger category, then the earlier) instead of joining
// them. Its spans fill the gaps the main engine leaves and give placeholders
// a stable identity.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

class SharedFindings;

// Spans sorted by start, without overlaps; spans of disabled categories removed.
// `shared`, when given, holds findings the main engine makes alike.
SpanList baselineEngine(std::u16string_view text, const RecognitionOptions& options, SharedFindings* shared = nullptr);

}  // namespace tarvela::detect
