// Detection on any UTF-16 text: spans lie inside the text, are sorted, never
// overlap, and each value is its slice.
#include "detect/recognize.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::u16string text = fuzz::utf16Units(data, size);
  const detect::SpanList spans = detect::recognize(text);
  size_t previousEnd = 0;
  for (const detect::Span& s : spans) {
    fuzz::require(s.start < s.end && s.end <= text.size(), "span inside the text");
    fuzz::require(s.start >= previousEnd, "spans sorted and not overlapping");
    fuzz::require(s.value == std::u16string_view(text).substr(s.start, s.end - s.start), "value is the slice");
    previousEnd = s.end;
  }
  return 0;
}
