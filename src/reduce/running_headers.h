// Removal of running headers and footers across the pages of a document.
//
// A line near the top or bottom of a page (its zone) whose shape, digits
// aside, recurs on at least half of the pages (and at least 3) is a running
// header or footer. The first occurrence of each stays; later ones go, unless
// the line carries an amount, continues the body text above it, or differs
// from an earlier occurrence in figures that are not page numbers, dates or
// times. A line to be removed that reads as one sentence with its neighbour
// stays, and so does the neighbour, except a line that repeats word for word
// a running header or footer of an earlier page: body text that runs on from
// the previous page always starts with a small letter, and would otherwise
// keep the header above it inside the sentence. Documents of fewer than 3
// pages and pages of fewer than 5 lines are left whole.
//
// The work is done in two passes over the pages: the constructor counts the
// zone lines of every page, then removeFrom() decides for each page in turn.
// Between pages only the tables of distinct line forms are kept, so a page
// costs nothing beyond its own zone lines, and a short or empty page nothing.
//
// Thread-safety: an object belongs to one reduction and one thread. Linear in
// the number of lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reduce/reduce_document.h"

namespace tarvela::reduce {

// The lines of one page, viewing text owned elsewhere (the input pages, or
// lines rebuilt by a clean-up step).
using PageLines = std::vector<std::u16string_view>;

class RunningHeaders {
 public:
  // Counts the zone lines of `pages`, split as splitPageLines splits them.
  // REQUIRES: `pages` outlives the object, unchanged.
  explicit RunningHeaders(const std::vector<std::u16string>& pages);
  ~RunningHeaders();
  RunningHeaders(const RunningHeaders&) = delete;
  RunningHeaders& operator=(const RunningHeaders&) = delete;

  // Removes the running header and footer lines from `lines`, counting them
  // in `stats.removedHeaderFooterLines` and appending them, as they were, to
  // `removed`. REQUIRES: `lines` is splitPageLines of page `page`, and the
  // calls come in page order, one per page (earlier pages decide which
  // occurrence is the first).
  void removeFrom(size_t page, PageLines& lines, ReductionStats& stats, std::vector<std::u16string>& removed);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarvela::reduce
