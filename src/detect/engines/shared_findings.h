// Findings that both detection engines make in the same way on the same text
// (VAT numbers, dates of birth, where case numbers can begin): the first
// engine to ask computes them, the other reuses them. One object serves one
// combined detection of one text.
//
// Thread-safety: one object per detection run; not shared between threads.
#pragma once

#include <optional>
#include <string_view>

#include "detect/cases/case_number.h"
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
  // The case-number starts of `text` when it is this object's text; null otherwise.
  const CaseNumberStarts* caseNumberStarts(std::u16string_view text);

 private:
  template <class Detect>
  void append(std::optional<SpanList>& memo, std::u16string_view text, Detect detect, SpanList& out);
  bool isOwnText(std::u16string_view text) const noexcept {
    return text.data() == text_.data() && text.size() == text_.size();
  }
  std::u16string_view text_;
  std::optional<SpanList> vatNumbers_, birthDates_;
  std::optional<CaseNumberStarts> caseNumberStarts_;
};

}  // namespace tarvela::detect
