#include "detect/pipeline/quote_step.h"

#include "core/regex.h"
#include "detect/merge.h"
#include "detect/pipeline/combined_detection.h"

namespace tarvela::detect {

std::u16string dequote(std::u16string_view text) {
  static const Regex quoted("[«\\u0022“]([^»\\u0022”]{1,120})[»\\u0022”]");
  static const Regex definedTerm("\\bdi seguito\\s*,?\\s*(?:(?:il|la|lo|l['’])\\s*)?$", Regex::kIgnoreCase);
  std::u16string out(text);
  quoted.forEach(text, [&](const Regex::Match& m) {
    size_t from = m.start > 60 ? m.start - 60 : 0;
    if (!definedTerm.test(text.substr(from, m.start - from))) {
      out[m.start] = u' ';
      out[m.end - 1] = u' ';
    }
    return true;
  });
  return out;
}

SpanList quoteStep(std::u16string_view text, const RecognitionOptions& options) {
  SpanList r = combinedDetection(text, options);
  std::u16string dequoted = dequote(text);
  if (dequoted == text) return r;
  RecognitionOptions withoutDictionary = options;
  withoutDictionary.dictionary.clear();
  SpanList both = combinedDetection(dequoted, withoutDictionary);
  resliceValues(both, text);
  both.insert(both.end(), r.begin(), r.end());
  SpanList merged = unionMerge(std::move(both));
  resliceValues(merged, text);
  auto context = std::make_shared<IdentityContext>(
      IdentityContext{std::u16string(text), baselineSpansOfResult(text, r, RecognitionOptions{}), nullptr});
  for (Span& s : merged) s.context = context;
  return merged;
}

}  // namespace tarvela::detect
