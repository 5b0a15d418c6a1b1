// Collapsed-whitespace pass of the main engine.
//
// PDF extraction and OCR scatter spaces and line breaks inside IBANs, phone
// numbers and addresses. This pass reads the text with every white-space run
// collapsed to one space (so patterns need only allow single spaces), finds
// IBANs written with arbitrary spacing, Italian and international phone
// numbers and Italian street addresses there, shapes every address span (its
// own and those the first pass found: a town before, a postcode after, a cut
// where the document's next line starts something else), and maps each span
// back to the original text. A phone number that the collapse read across a
// line break is cut at the break when its first line is already a valid
// number, and dropped when neither part makes sense.
//
// The pass is skipped unless the text holds a street type, an address span,
// or an identifier-like sequence.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

// Appends the pass's spans to `rules` (which also tells it whether addresses were found).
void collapsedWhitespacePass(std::u16string_view text, SpanList& rules);

// The text with each white-space run replaced by one space, and the way back:
// every position of it maps to the range of the original text it stands for
// (a collapsed run maps to the whole run). Only runs longer than one character
// are recorded; the positions between them map one to one.
class CollapsedText {
 public:
  std::u16string text;

  size_t startOf(size_t k) const;
  size_t endOf(size_t k) const;
  // The position in this text of the character at `original` (a character
  // inside a collapsed run maps to the run's one space).
  size_t positionOf(size_t original) const;
  void addRun(size_t position, size_t originalStart, size_t originalEnd) {
    runs_.push_back({position, originalStart, originalEnd});
  }

 private:
  struct Run {
    size_t position, originalStart, originalEnd;
  };
  const Run* runAtOrBefore(size_t k) const;
  std::vector<Run> runs_;  // sorted by position
};
CollapsedText collapseWhitespace(std::u16string_view text);

}  // namespace tarvela::detect
