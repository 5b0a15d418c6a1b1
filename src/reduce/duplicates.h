// Removal of repeated content in Lean reduction: whole paragraphs that occur
// again, and runs of long lines already seen elsewhere in the document.
//
// Paragraphs whose plain form is shorter than 40 characters, and lines whose
// plain form is shorter than 60, are never treated as duplicates. A run of
// duplicate lines stays when removing it would cut a sentence: when it starts
// with a small letter, when the line above or its own last line reads on, when
// the line below starts with a small letter, or when it carries an amount.
//
// Thread-safety: pure. Linear in the text (hash sets of plain forms).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "reduce/reduce_document.h"

namespace tarvela::reduce {

// Returns the paragraphs left after both removals, in order: the given views,
// or, for a paragraph that lost lines, a view of its rest kept in `rebuilt`
// (which must outlive the result). Removed paragraphs and lines are counted
// in `stats.removedDuplicateParagraphs` and appended, trimmed, to `removed`.
std::vector<std::u16string_view> removeDuplicates(const std::vector<std::u16string_view>& paragraphs,
                                                  ReductionStats& stats, std::vector<std::u16string>& removed,
                                                  std::deque<std::u16string>& rebuilt);

}  // namespace tarvela::reduce
