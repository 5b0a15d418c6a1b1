// Markdown emphasis markers inside values to be masked.
//
// Detection may return "**Mario Rossi**" or "_Rossi_" as one value. Masking
// replaces the whole value, so the markers inside it would be lost from the
// protected text anyway; what matters is that the value keeps one identity
// with its plain form and that exact restoration puts the markers back. So
// before numbering, the markers lying wholly inside a span ("**", and a
// single "_" that opens or closes emphasis but not both) are removed from the
// text, the spans move with the text, and each moved span remembers its
// value as it was written.
//
// Thread-safety: pure function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::mask {

struct MarkerFreeText {
  std::u16string text;             // the text without the removed markers
  detect::SpanList spans;          // the spans on that text, values re-sliced
  std::vector<std::u16string> written;  // per span: its value before the markers were removed
};

// REQUIRES: spans sorted by start, not overlapping, inside `text`.
MarkerFreeText removeEmphasisInsideSpans(std::u16string_view text, const detect::SpanList& spans);

}  // namespace tarvela::mask
