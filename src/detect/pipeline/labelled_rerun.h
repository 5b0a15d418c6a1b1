// Labelled re-run: the second reading of a text that names people and
// companies in labelled fields.
//
// The labelled-field pass runs over the text (special spaces replaced); when
// it finds a value that the combined result does not already cover, the main
// engine runs again with the pass's spans (labelled mode), and its spans that
// pass the combined detection's keep test fill the gaps of the result.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <functional>
#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

class SharedFindings;

// REQUIRES: `spans` sorted by start, without overlaps.
SpanList labelledRerun(std::u16string_view text, const RecognitionOptions& options, SpanList spans,
                       const std::function<bool(const Span&)>& keep, SharedFindings* shared = nullptr);

}  // namespace tarvela::detect
