// Removal of running headers and footers across the pages of a document.
//
// A line near the top or bottom of a page (its zone) whose shape, digits
// aside, recurs on at least half of the pages (and at least 3) is a running
// header or footer. The first occurrence of each stays; later ones go, unless
// the line carries an amount, continues the body text above it, or differs
// from an earlier occurrence in figures that are not page numbers, dates or
// times. Documents of fewer than 3 pages and pages of fewer than 5 lines are
// left whole.
//
// Thread-safety: pure. Linear in the number of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reduce/reduce_document.h"

namespace tarvela::reduce {

// The lines of one page, viewing text owned elsewhere (the input pages, or
// lines rebuilt by a clean-up step).
using PageLines = std::vector<std::u16string_view>;

// Removes the running header and footer lines from `pages` in place, counting
// them in `stats.removedHeaderFooterLines` and appending them, as they were, to
// `removed`.
void removeRunningHeaders(std::vector<PageLines>& pages, ReductionStats& stats, std::vector<std::u16string>& removed);

}  // namespace tarvela::reduce
