#include "detect/span.h"

namespace tarvela::detect {

Span makeSpan(std::string_view type, std::u16string_view text, size_t start, size_t end, std::string_view source) {
  Span s;
  s.type = std::string(type);
  s.start = start;
  s.end = end;
  s.value = std::u16string(text.substr(start, end - start));
  s.source = std::string(source);
  return s;
}

void resliceValues(SpanList& spans, std::u16string_view text) {
  for (Span& s : spans) s.value = std::u16string(text.substr(s.start, s.end - s.start));
}

}  // namespace tarvela::detect
