#include "detect/engines/baseline_engine.h"

#include "detect/cases/case_number.h"
#include "detect/contacts/email.h"
#include "detect/contacts/phone.h"
#include "detect/engines/shared_findings.h"
#include "detect/identifiers/iban.h"
#include "detect/identifiers/tax_code.h"
#include "detect/merge.h"
#include "detect/pipeline/dictionary_scan.h"
#include "detect/plates/number_plate.h"

namespace tarvela::detect {

SpanList baselineEngine(std::u16string_view text, const RecognitionOptions& options, SharedFindings* shared) {
  SharedFindings own(text);
  if (!shared) shared = &own;
  SpanList found;
  detectBaselineTaxCodes(text, found);
  shared->vatNumbers(text, found);
  detectBaselineIbans(text, found);
  detectBaselineEmails(text, found);
  detectBaselineItalianPhones(text, found);
  detectBaselineInternationalPhones(text, found);
  detectBaselineNumberPlates(text, found);
  detectBaselineCaseNumbers(text, found, shared->caseNumberStarts(text));
  shared->birthDates(text, found);
  found.insert(found.end(), options.nerSpans.begin(), options.nerSpans.end());
  if (!options.dictionary.empty()) scanDictionary(text, options.dictionary, found);
  SpanList merged = selectionMerge(std::move(found));
  SpanList out;
  out.reserve(merged.size());
  for (Span& s : merged) {
    if (!options.isDisabled(s.type)) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tarvela::detect
