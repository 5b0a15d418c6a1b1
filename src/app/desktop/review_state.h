// The review of one document: which detected values are protected, which the
// user left in clear, which values the user added and which name variants
// the user confirmed, with the operations the review panel and the subjects
// list call.
//
// A ReviewState is a plain value. Each operation takes the current state and
// the text the user sees, and returns a new state (or says why nothing
// changes); the controller swaps it in and rebuilds the result. Operations
// may take a while on a long document (they search the whole text), so the
// controller runs them off the GUI thread.
//
// The text the user sees may be an edited result. When it still carries the
// output's Placeholders it is first restored to clear text with the Session
// map, and the review continues on that text (the "review base"); when its
// Placeholders changed, or restoration is not exact, operations do nothing.
//
// Values are compared normalised: decomposed, accents removed, lower case,
// curly apostrophes as "'" (detect::normaliseForMatch).
//
// Thread-safety: values; const operations may run on any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "detect/span.h"
#include "mask/masking.h"
#include "mask/session_map.h"

namespace tarvela::desktop {

// The range of a span, "start:end": the identity of a span in the exclusions.
using SpanKey = std::pair<size_t, size_t>;

// The text the user sees and what it was made from.
struct ReviewTarget {
  std::u16string_view edited;       // the editor's text (empty: the output unchanged)
  std::u16string_view output;       // the current output
  const mask::SessionMap* map = nullptr;  // the output's map (needed only when edited differs)
};

enum class ReviewOutcome {
  Changed,    // the state changed: rebuild the result
  Unchanged,  // nothing to do (the edited text cannot be restored, for instance)
  Ignored,    // a value shorter than 2 characters
  NotFound,   // the value does not appear in the text
};

struct ReviewResult;

class ReviewState {
 public:
  using Outcome = ReviewOutcome;
  using Result = ReviewResult;

  ReviewState() = default;
  // A fresh review of a document: every detected span active, none excluded.
  ReviewState(std::u16string markdown, detect::SpanList spans);

  const std::u16string& markdown() const noexcept { return markdown_; }
  const detect::SpanList& activeSpans() const noexcept { return active_; }
  const std::set<SpanKey>& excludedKeys() const noexcept { return excluded_; }
  const std::vector<mask::Subject>& subjects() const noexcept { return subjects_; }
  bool isExcluded(const detect::Span& span) const { return excluded_.count({span.start, span.end}) > 0; }

  // The spans masking replaces: the active spans not excluded.
  detect::SpanList acceptedSpans() const;
  // The distinct values of the active spans, excluded ones included: what
  // the review panel marks when it stands in clear.
  std::vector<std::u16string> reviewValues() const;

  // The state the operations work on for `target` (see the header comment);
  // nullopt when the edited text cannot be tied back to the document.
  std::optional<ReviewState> base(const ReviewTarget& target) const;

  // Switches every span with the value's normalised form between protected
  // and in clear (all back to protected when all are in clear); a value
  // without spans is added as a reserved term instead.
  Result toggle(std::u16string_view value, const ReviewTarget& target) const;
  // Protects every occurrence of a value (whole words, case and accents
  // ignored) as spans of `category`; overlapping exclusions are lifted.
  Result add(std::u16string_view value, std::string_view category, const ReviewTarget& target) const;
  // A confirmed variant of a subject: its occurrences become protected
  // spans, replacing active spans inside them, and leave the exclusions.
  Result confirmVariant(const std::u16string& term, const std::string& type, const std::u16string& value,
                        const detect::SpanList& occurrences) const;

 private:
  Result addOnBase(std::u16string_view value, std::string_view category) const;

  std::u16string markdown_;
  detect::SpanList active_;
  std::set<SpanKey> excluded_;
  std::vector<mask::Subject> subjects_;
};

struct ReviewResult {
  ReviewOutcome outcome = ReviewOutcome::Unchanged;
  ReviewState state;  // the new state when Changed
};

}  // namespace tarvela::desktop
