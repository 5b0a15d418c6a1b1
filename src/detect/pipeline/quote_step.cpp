/*
 * Reads the text as written and, if quotation marks can be neutralised, a second time with spaces
 * in their place. Both sets of findings are merged, which works because the replacement keeps
 * every offset. Values are cut again from the original text, so they show the marks and not the
 * spaces.
 */
#include "detect/pipeline/quote_step.h"

#include <utility>
#include <vector>

#include "core/regex.h"
#include "detect/merge.h"
#include "detect/pipeline/combined_detection.h"

namespace tarvela::detect {

namespace {

// The quoted passages whose marks the de-quoted text replaces: (opening, closing) offsets.
std::vector<std::pair<size_t, size_t>> neutralisedQuotes(std::u16string_view text) {
  static const Regex quoted("[«\\u0022“]([^»\\u0022”]{1,120})[»\\u0022”]");
  static const Regex definedTerm("\\bdi seguito\\s*,?\\s*(?:(?:il|la|lo|l['’])\\s*)?$", Regex::kIgnoreCase);
  std::vector<std::pair<size_t, size_t>> marks;
  quoted.forEach(text, [&](const Regex::Match& m) {
    size_t from = m.start > 60 ? m.start - 60 : 0;
    // Both marks are one unit long, so the closing one stands at the match end minus one.
    if (!definedTerm.test(text.substr(from, m.start - from))) marks.emplace_back(m.start, m.end - 1);
    return true;
  });
  return marks;
}

std::u16string dequoted(std::u16string_view text, const std::vector<std::pair<size_t, size_t>>& marks) {
  std::u16string out(text);
  for (const auto& [open, close] : marks) {
    out[open] = u' ';
    out[close] = u' ';
  }
  return out;
}

}  // namespace

std::u16string dequote(std::u16string_view text) { return dequoted(text, neutralisedQuotes(text)); }

SpanList quoteStep(std::u16string_view text, const RecognitionOptions& options) {
  SpanList r = combinedDetection(text, options);
  // Every mark is a quotation mark: the de-quoted text differs from the text exactly when one is replaced.
  std::vector<std::pair<size_t, size_t>> marks = neutralisedQuotes(text);
  if (marks.empty()) return r;
  // The first reading has already searched the user's terms, so they match only against the text
  // as written.
  RecognitionOptions withoutDictionary = options;
  withoutDictionary.dictionary.clear();
  SpanList both = combinedDetection(dequoted(text, marks), withoutDictionary);
  resliceValues(both, text);
  both.insert(both.end(), r.begin(), r.end());
  SpanList merged = unionMerge(std::move(both));
  resliceValues(merged, text);
  // All merged spans share one context, whose baseline comes from the first reading alone, without
  // the findings added by the second.
  auto context = std::make_shared<IdentityContext>(
      IdentityContext{std::u16string(text), baselineSpansOfResult(text, r, RecognitionOptions{}), nullptr});
  for (Span& s : merged) s.context = context;
  return merged;
}

}  // namespace tarvela::detect
