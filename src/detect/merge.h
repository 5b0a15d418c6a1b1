// Merges of span lists.
//
// unionMerge joins overlapping spans into one span over the union of their
// ranges, typed and sourced by the winner (lower main priority, dictionary
// entries over names); touching spans stay separate. gapFill adds to a base
// list only the parts of other spans that the base leaves uncovered.
// selectionMerge (the baseline engine's) keeps whole spans instead: dictionary
// first, then longer, then lower baseline priority, then earlier.
// Each merge sorts once and walks once. Values are carried, not re-sliced,
// except where a merge cuts a span out of the text (gapFill).
//
// Thread-safety: pure functions.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

// Sorted by start, without overlaps.
SpanList unionMerge(SpanList spans);

// REQUIRES: base sorted by start, without overlaps.
SpanList gapFill(std::u16string_view text, SpanList base, const SpanList& additions);

// Sorted by start, without overlaps.
SpanList selectionMerge(SpanList spans);

}  // namespace tarvela::detect
