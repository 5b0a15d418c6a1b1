/*
 * Tests a name word by word against the finance list and, only when every word is on it, looks
 * back in the text for a title or label that saves the span.
 */
#include "detect/pipeline/finance_filter.h"

#include "core/regex.h"
#include "detect/text_chars.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {

bool FinanceFilter::allFinance(const std::u16string& value) {
  if (auto it = verdicts_.find(value); it != verdicts_.end()) return it->second;
  bool all = true, any = false;
  size_t i = 0;
  while (i < value.size() && all) {
    while (i < value.size() && isSpaceChar(value[i])) ++i;
    size_t j = i;
    while (j < value.size() && !isSpaceChar(value[j])) ++j;
    if (j > i) {
      any = true;
      all = isFinanceWord(std::u16string_view(value).substr(i, j - i));
    }
    i = j;
  }
  // An empty or blank value has no word, so it does not count as finance.
  bool verdict = all && any;
  // Once the map is full, further values are still judged but not stored.
  if (verdicts_.size() < 2048) verdicts_.emplace(value, verdict);
  return verdict;
}

bool FinanceFilter::rejects(const Span& span) {
  if (span.type != "PERSONA" || span.fromUser()) return false;
  if (!allFinance(span.value)) return false;
  static const Regex labelBefore(
      u"(?:" + std::u16string(titleRolePattern()) +
          u"|(?:nome|cognome|name|surname|patient|beneficiary)[ \\t]*:)[ \\t]*$",
      Regex::kIgnoreCase);
  // The pattern is anchored at the end of this window, so the label must touch the span.
  size_t from = span.start > 80 ? span.start - 80 : 0;
  return !labelBefore.test(text_.substr(from, span.start - from));
}

}  // namespace tarvela::detect
