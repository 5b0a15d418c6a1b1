// Per-page clean-up of Lean reduction: page-number lines at the edges of a
// page, OCR noise lines, and tables of contents.
//
// Page numbers: among the first two and last two non-blank lines, a line such
// as "Pagina 3 di 12" goes (a line holding only a number stays). OCR noise: a
// short line without digits that is mostly not letters or mostly odd words
// goes; if it holds e-mail addresses it is replaced by its label and the
// addresses. Tables of contents: runs of "Title ..... 4" or "Title<tab>4"
// lines go, except runs that look like price lists or lines that carry
// amounts; rows of cells separated by two or more tabs ("Mario<tab>Rossi<tab>35",
// pasted from a spreadsheet) are data, not contents lines.
//
// Thread-safety: pure. Linear in the page's length.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "reduce/reduce_document.h"
#include "reduce/running_headers.h"

namespace tarvela::reduce {

// Applies the three clean-ups to one page in place, in the order above,
// updating `stats` and appending the removed lines, as they were, to `removed`.
// Lines rebuilt from noise are kept in `rebuilt`, which must outlive `lines`.
void cleanPage(PageLines& lines, bool ocrNoise, ReductionStats& stats, std::vector<std::u16string>& removed,
               std::deque<std::u16string>& rebuilt);

// True for an OCR noise line (exposed for tests).
bool isNoiseLine(std::u16string_view line);

}  // namespace tarvela::reduce
