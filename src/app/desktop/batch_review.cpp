/*
 * Turns one click or addition into a reviewed copy of a file's job. reviewBatchFile restores the
 * rendered text, searches it for the job's values and for the reviewed one, then removes or merges
 * Spans. Text and Spans are stored together in the copy, so the offsets belong to the text beside
 * them, and the job passed in stays unmodified.
 */
#include "app/desktop/batch_review.h"

#include <algorithm>
#include <set>

#include "detect/dictionary/find_occurrences.h"
#include "detect/merge.h"
#include "mask/restore.h"

namespace tarvela::desktop {

using detect::Span;
using detect::SpanList;

namespace {

std::u16string_view trimmed(std::u16string_view text) {
  auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The category a clicked value is protected with.
std::string categoryOf(std::u16string_view value, const DocumentJob& job, const mask::SessionMap& map) {
  const std::u16string key = detect::normaliseForMatch(value);
  // Exact values are tried over all Spans before normalised ones, so a Span equal to the click
  // wins over an earlier one that matches only after normalising.
  for (const Span& span : job.spans) {
    if (span.value == value) return span.type.str();
  }
  for (const Span& span : job.spans) {
    if (detect::normaliseForMatch(span.value) == key) return span.type.str();
  }
  for (const auto& [placeholder, entry] : map.entries) {
    if (entry.hasForm(value)) return entry.type;
  }
  return "RISERVATO";
}

// Values are cut from the text again after the union, since a merged Span can cover more than
// either Span it came from.
SpanList mergedOver(std::u16string_view text, SpanList spans) {
  SpanList merged = detect::unionMerge(std::move(spans));
  detect::resliceValues(merged, text);
  return merged;
}

}  // namespace

BatchReview reviewBatchFile(const BatchFileResult& file, std::u16string_view value,
                            const std::optional<std::string>& addedCategory) {
  value = trimmed(value);
  // The length counts UTF-16 units after trimming, so " a " counts as one and is ignored.
  if (value.size() < 2) return {BatchReviewOutcome::Ignored, nullptr};
  mask::RestoreResult restored;
  try {
    restored = mask::restore(file.rendered.text, file.map);
  } catch (const std::exception&) {
    return {};
  }
  if (restored.uncertainVersion || restored.incompleteMetadata.value_or(false) || !restored.originalPlaceholders) {
    return {};
  }

  const DocumentJob& job = *file.job;
  const detect::NormalisedText normalised(restored.text);
  // Repeated Spans with the same category and value give a single search term.
  std::set<std::pair<std::string, std::u16string>> searched;
  std::vector<detect::NormalisedText::Term> terms;
  for (const Span& span : job.spans) {
    if (searched.emplace(span.type.str(), span.value).second) terms.push_back({span.value, span.type});
  }
  SpanList spans = mergedOver(restored.text, normalised.findEach(terms));

  const std::string category = addedCategory ? *addedCategory : categoryOf(value, job, file.map);
  const SpanList occurrences = normalised.findOccurrences(value, category);
  if (occurrences.empty()) return {BatchReviewOutcome::NotFound, nullptr};
  auto overlapsValue = [&](const Span& span) {
    // Overlap decides, not equality: a click on "Rossi" inside a protected "Mario Rossi" removes
    // the whole Span.
    return std::any_of(occurrences.begin(), occurrences.end(), [&](const Span& o) { return o.overlaps(span.start, span.end); });
  };
  const bool protectedNow = std::any_of(spans.begin(), spans.end(), overlapsValue);
  if (!addedCategory && protectedNow) {
    spans.erase(std::remove_if(spans.begin(), spans.end(), overlapsValue), spans.end());
  } else {
    spans.insert(spans.end(), occurrences.begin(), occurrences.end());
    spans = mergedOver(restored.text, std::move(spans));
  }

  auto reviewed = std::make_shared<DocumentJob>(job);
  reviewed->markdown = std::move(restored.text);
  reviewed->spans = std::move(spans);
  return {BatchReviewOutcome::Changed, std::move(reviewed)};
}

}  // namespace tarvela::desktop
