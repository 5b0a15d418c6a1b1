/*
 * Computes new review states from an existing one, which is never modified. toggle() and add()
 * first call base() to get a state whose text matches what the user sees, then change a copy of
 * it; confirmVariant() works directly on this state. Spans and exclusions are offsets into
 * markdown_, so all three must change together when the text does. An exclusion takes effect only
 * while an active span has exactly its range.
 */
#include "app/desktop/review_state.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "detect/dictionary/find_occurrences.h"
#include "detect/dictionary/subjects.h"
#include "detect/merge.h"
#include "mask/map_history.h"
#include "mask/restore.h"

namespace tarvela::desktop {

using detect::Span;
using detect::SpanList;

namespace {

// Type and value are not part of the key, so it means nothing for another text.
SpanKey keyOf(const Span& span) { return {span.start, span.end}; }

// Strips spaces, tab to carriage return and no-break spaces. The result is a view into the
// caller's text and must not outlive it.
std::u16string_view trimmed(std::u16string_view text) {
  auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The union merge of spans over `text`, values re-sliced from it.
SpanList mergedOver(std::u16string_view text, SpanList spans) {
  // Merging can change ranges, so the values are read again afterwards. The text must be the one
  // the spans were found in.
  SpanList merged = detect::unionMerge(std::move(spans));
  detect::resliceValues(merged, text);
  return merged;
}

}  // namespace

ReviewState::ReviewState(std::u16string markdown, SpanList spans)
    : markdown_(std::move(markdown)), active_(std::move(spans)) {}

// Excluded spans stay in active_, which is how toggle() can protect them again later.
SpanList ReviewState::acceptedSpans() const {
  SpanList accepted;
  accepted.reserve(active_.size());
  for (const Span& span : active_) {
    if (!isExcluded(span)) accepted.push_back(span);
  }
  return accepted;
}

std::vector<std::u16string> ReviewState::reviewValues() const {
  std::vector<std::u16string> values;
  std::unordered_set<std::u16string> seen;
  for (const Span& span : active_) {
    // Compares exact values, not normalised ones, so "Rossi" and "ROSSI" are both listed, in order
    // of first appearance.
    if (seen.insert(span.value).second) values.push_back(span.value);
  }
  return values;
}

std::optional<ReviewState> ReviewState::base(const ReviewTarget& target) const {
  if (target.edited.empty() || target.edited == target.output) return *this;
  // The placeholder check comes before the costly rebase and restore.
  if (!target.map || !mask::samePlaceholders(target.output, target.edited)) return std::nullopt;
  mask::RestoreResult restored;
  try {
    const mask::SessionMap rebased = mask::rebase(target.output, target.edited, *target.map);
    restored = mask::restore(target.edited, rebased);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // An absent incompleteMetadata counts as complete. Any doubt ends here, because spans placed on
  // inexact text would cover the wrong characters.
  if (restored.uncertainVersion || restored.incompleteMetadata.value_or(false) || !restored.originalPlaceholders) {
    return std::nullopt;
  }

  ReviewState next;
  next.markdown_ = std::move(restored.text);
  // Only the subjects carry over unchanged; the old spans and exclusions hold offsets into the
  // previous text and are rebuilt below.
  next.subjects_ = subjects_;
  // Every occurrence of each active value with its type, every distinct
  // (type, value) searched in one pass over a text normalised once.
  const detect::NormalisedText normalised(next.markdown_);
  std::set<std::pair<std::string, std::u16string>> searched;
  std::vector<detect::NormalisedText::Term> terms;
  for (const Span& span : active_) {
    // A value found five times with one type is searched once; with two types it is searched once
    // for each.
    if (searched.emplace(span.type.str(), span.value).second) terms.push_back({span.value, span.type});
  }
  next.active_ = mergedOver(next.markdown_, normalised.findEach(terms));

  // Exclusions follow their values: a new span is excluded when an excluded
  // span had its type and normalised value.
  std::set<std::pair<std::string, std::u16string>> excludedValues;
  for (const Span& span : active_) {
    if (isExcluded(span)) excludedValues.emplace(span.type.str(), detect::normaliseForMatch(span.value));
  }
  if (!excludedValues.empty()) {
    for (const Span& span : next.active_) {
      // If "Rossi" was excluded at 10-15 and four characters were inserted before it, its new span
      // 14-19 is excluded. A span merged into a longer value matches nothing here and so becomes
      // protected.
      if (excludedValues.count({span.type.str(), detect::normaliseForMatch(span.value)})) {
        next.excluded_.insert(keyOf(span));
      }
    }
  }
  return next;
}

ReviewState::Result ReviewState::toggle(std::u16string_view value, const ReviewTarget& target) const {
  const std::optional<ReviewState> b = base(target);
  if (!b) return {};
  const std::u16string key = detect::normaliseForMatch(value);
  std::vector<SpanKey> matching;
  // Only meaningful once something matches, which is why the empty case is handled first. With one
  // of three spans excluded, this turns false and all three are excluded; the next toggle protects
  // all three.
  bool allExcluded = true;
  for (const Span& span : b->active_) {
    if (detect::normaliseForMatch(span.value) != key) continue;
    matching.push_back(keyOf(span));
    if (!b->excluded_.count(keyOf(span))) allExcluded = false;
  }
  if (matching.empty()) return b->addOnBase(value, "RISERVATO");
  Result result{Outcome::Changed, *b};
  for (const SpanKey& k : matching) {
    if (allExcluded) {
      result.state.excluded_.erase(k);
    } else {
      result.state.excluded_.insert(k);
    }
  }
  return result;
}

ReviewState::Result ReviewState::add(std::u16string_view value, std::string_view category,
                                     const ReviewTarget& target) const {
  // Checked before base() so that a too short value costs no restoration. addOnBase() repeats it
  // for calls from toggle().
  if (trimmed(value).size() < 2) return {Outcome::Ignored, {}};
  const std::optional<ReviewState> b = base(target);
  if (!b) return {};
  return b->addOnBase(value, category);
}

ReviewState::Result ReviewState::addOnBase(std::u16string_view value, std::string_view category) const {
  if (trimmed(value).size() < 2) return {Outcome::Ignored, {}};
  const SpanList occurrences = detect::findOccurrences(markdown_, trimmed(value), category);
  if (occurrences.empty()) return {Outcome::NotFound, {}};
  Result result{Outcome::Changed, *this};
  ReviewState& next = result.state;
  SpanList all = active_;
  all.insert(all.end(), occurrences.begin(), occurrences.end());
  next.active_ = mergedOver(next.markdown_, std::move(all));
  // Without this, an occurrence with the range of an earlier exclusion, say 10-15, would stay in
  // clear although just added. erase() returns the next valid iterator.
  for (auto it = next.excluded_.begin(); it != next.excluded_.end();) {
    const bool overlaps = std::any_of(occurrences.begin(), occurrences.end(),
                                      [&](const Span& o) { return o.overlaps(it->first, it->second); });
    it = overlaps ? next.excluded_.erase(it) : std::next(it);
  }
  return result;
}

// The occurrences must be offsets into this state's markdown_, as no base text is worked out here.
ReviewState::Result ReviewState::confirmVariant(const std::u16string& term, const std::string& type,
                                                const std::u16string& value, const SpanList& occurrences) const {
  Result result{Outcome::Changed, *this};
  ReviewState& next = result.state;
  auto subject = std::find_if(next.subjects_.begin(), next.subjects_.end(),
                              [&](const mask::Subject& s) { return s.term == term; });
  // The type is used only for a new subject; an existing one keeps its own.
  if (subject == next.subjects_.end()) {
    next.subjects_.push_back(mask::Subject{term, type, {}});
    // push_back may move the elements, so the iterator is taken afresh.
    subject = std::prev(next.subjects_.end());
  }
  // Confirming the same variant twice leaves a single entry.
  if (std::find(subject->variants.begin(), subject->variants.end(), value) == subject->variants.end()) {
    subject->variants.push_back(value);
  }
  next.active_ = detect::withConfirmedOccurrences(next.markdown_, next.active_, occurrences);
  // Erases only exclusions with exactly an occurrence's range, whereas addOnBase() lifts every
  // overlapping one.
  for (const Span& o : occurrences) next.excluded_.erase(keyOf(o));
  return result;
}

}  // namespace tarvela::desktop
