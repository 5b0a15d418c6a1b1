// Findings that both detection engines make in the same way on the same text
// (VAT numbers and dates of birth): the first engine to ask computes them, the
// other reuses them. One object serves one combined detection of one text.
//
// Thread-safety: one object per detection run; not shared between threads.
#pragma once

#include <optional>
#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class SharedFindings {
 public:
  explicit SharedFindings(std::u16string_view text) : text_(text) {}

  // Appends the findings of `text` to `out`. They are computed once when
  // `text` is the very text this object was made for (same characters in the
  // same memory); any other text is read afresh.
  void vatNumbers(std::u16string_view text, SpanList& out);
  void birthDates(std::u16string_view text, SpanList& out);

 private:
  template <class Detect>
  void append(std::optional<SpanList>& memo, std::u16string_view text, Detect detect, SpanList& out);
  std::u16string_view text_;
  std::optional<SpanList> vatNumbers_, birthDates_;
};

}  // namespace tarvela::detect
