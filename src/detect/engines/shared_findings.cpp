/*
 * Runs the VAT-number, birth-date and case-number detectors at most once each on the text given to
 * the constructor, and hands the stored result to later callers.
 */
#include "detect/engines/shared_findings.h"

#include "detect/dates/birth_date.h"
#include "detect/identifiers/vat_number.h"

namespace tarvela::detect {

template <class Detect>
void SharedFindings::append(std::optional<SpanList>& memo, std::u16string_view text, Detect detect, SpanList& out) {
  if (!isOwnText(text)) {
    detect(text, out);
    return;
  }
  // A memo that is set but empty means the detector ran and found nothing, so it is not run again.
  if (!memo) {
    memo.emplace();
    detect(text, *memo);
  }
  out.insert(out.end(), memo->begin(), memo->end());
}

void SharedFindings::vatNumbers(std::u16string_view text, SpanList& out) {
  append(vatNumbers_, text, [](std::u16string_view t, SpanList& o) { detectVatNumbers(t, o); }, out);
}

void SharedFindings::birthDates(std::u16string_view text, SpanList& out) {
  append(birthDates_, text, [](std::u16string_view t, SpanList& o) { detectBirthDates(t, o); }, out);
}

const CaseNumberStarts* SharedFindings::caseNumberStarts(std::u16string_view text) {
  if (!isOwnText(text)) return nullptr;
  if (!caseNumberStarts_) caseNumberStarts_ = findCaseNumberStarts(text);
  return &*caseNumberStarts_;
}

}  // namespace tarvela::detect
