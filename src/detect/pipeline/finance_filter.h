// Finance-vocabulary filter: a rule-found person name made only of finance
// words ("Reserve Assets", "Token Holder") is not a name — unless a title or
// role, or a "Nome:"/"Name:" style label, stands right before it.
//
// The all-finance verdict per value is remembered for the life of one filter
// (one combined detection), at most 2048 values.
//
// Thread-safety: one filter per detection run; never throws.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "detect/span.h"

namespace tarvela::detect {

class FinanceFilter {
 public:
  explicit FinanceFilter(std::u16string_view text) : text_(text) {}

  // True when the span must be dropped.
  bool rejects(const Span& span);

 private:
  bool allFinance(const std::u16string& value);
  std::u16string_view text_;
  std::unordered_map<std::u16string, bool> verdicts_;
};

}  // namespace tarvela::detect
