// Collapsed-whitespace pass of the main engine.
//
// PDF extraction and OCR scatter spaces and line breaks inside IBANs and phone
// numbers. This pass reads the text with every white-space run collapsed to
// one space (so patterns need only allow single spaces), finds IBANs written
// with arbitrary spacing and Italian and international phone numbers there,
// and maps each span back to the original text. A phone number that the
// collapse read across a line break is cut at the break when its first line
// is already a valid number, and dropped when neither part makes sense.
//
// The pass is skipped unless the text holds a street type, an address span,
// or an identifier-like sequence.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

// Appends the pass's spans to `rules` (which also tells it whether addresses were found).
void collapsedWhitespacePass(std::u16string_view text, SpanList& rules);

// The text with each white-space run replaced by one space, and for every
// position of it the range in the original text it stands for.
struct CollapsedText {
  std::u16string text;
  std::vector<size_t> starts;  // empty when nothing was collapsed (identity map)
  std::vector<size_t> ends;
  size_t startOf(size_t k) const { return starts.empty() ? k : starts[k]; }
  size_t endOf(size_t k) const { return ends.empty() ? k + 1 : ends[k]; }
};
CollapsedText collapseWhitespace(std::u16string_view text);

}  // namespace tarvela::detect
