// Review of one ready file of a batch: a value clicked (toggled) or added in
// its review panel becomes a new Document job for that file, which the batch
// then reuses instead of reading and detecting the file again.
//
// The file's text is first put back in clear with its own map (exact
// restoration only: a text whose version cannot be identified is refused).
// On that text the job's Spans are found again by value (every occurrence of
// each value with its category), and the value's occurrences with its
// category: the category of the job's Span with that value, else of the map
// entry that holds it, else "RISERVATO"; an added value takes the category
// given. A click on a value whose occurrences overlap Spans removes those
// Spans (the value goes back in clear); otherwise the occurrences are merged
// in (the value is protected).
//
// Thread-safety: pure function; callers run it off the GUI thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/batch.h"

namespace tarvela::desktop {

enum class BatchReviewOutcome {
  Changed,   // `job` is the file's reviewed job
  Blocked,   // the text cannot be restored exactly: nothing may change
  NotFound,  // the value does not appear in the text
  Ignored,   // a value shorter than 2 characters
};

struct BatchReview {
  BatchReviewOutcome outcome = BatchReviewOutcome::Blocked;
  std::shared_ptr<const DocumentJob> job;
};

// REQUIRES: file is ready. `addedCategory` absent: a click (toggle).
BatchReview reviewBatchFile(const BatchFileResult& file, std::u16string_view value,
                            const std::optional<std::string>& addedCategory);

}  // namespace tarvela::desktop
