/*
 * Builds spans that own a copy of their slice of the text, and renews those copies when the
 * offsets have changed.
 */
#include "detect/span.h"

namespace tarvela::detect {

std::string_view sourceName(SpanSource source) noexcept {
  switch (source) {
    case SpanSource::Rule: return "regola";
    case SpanSource::Dictionary: return "dizionario";
    case SpanSource::Coherence: return "coerenza";
    case SpanSource::Ner: return "ner";
  }
  return "regola";
}

Span makeSpan(CategoryCode type, std::u16string_view text, size_t start, size_t end, SpanSource source) {
  Span s;
  s.type = type;
  s.start = start;
  s.end = end;
  // substr takes a length, not an end, and throws when start lies beyond the text.
  s.value = std::u16string(text.substr(start, end - start));
  s.source = source;
  return s;
}

void resliceValues(SpanList& spans, std::u16string_view text) {
  for (Span& s : spans) s.value = std::u16string(text.substr(s.start, s.end - s.start));
}

}  // namespace tarvela::detect
