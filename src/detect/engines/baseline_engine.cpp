/*
 * Runs a fixed series of detectors that add their spans to one list, then reduces that list by a
 * selection merge. The chosen spans feed three follow-up steps that widen names or look for
 * further mentions, and a second merge settles what those steps return. Stop points separate the
 * groups of work.
 */
#include "detect/engines/baseline_engine.h"

#include <iterator>

#include "core/job_stop.h"
#include "detect/addresses/birth_place.h"
#include "detect/addresses/foreign_address.h"
#include "detect/addresses/italian_address.h"
#include "detect/cases/case_number.h"
#include "detect/companies/company_names.h"
#include "detect/contacts/email.h"
#include "detect/contacts/phone.h"
#include "detect/engines/shared_findings.h"
#include "detect/identifiers/iban.h"
#include "detect/identifiers/tax_code.h"
#include "detect/merge.h"
#include "detect/persons/baseline_leftward_extension.h"
#include "detect/persons/baseline_name_scan.h"
#include "detect/persons/baseline_person_coherence.h"
#include "detect/persons/baseline_words.h"
#include "detect/persons/quoted_words.h"
#include "detect/pipeline/dictionary_scan.h"
#include "detect/plates/number_plate.h"

namespace tarvela::detect {
namespace {

void append(SpanList& to, SpanList from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// The stop points between groups of steps let a superseded job stop here.
SpanList baselineEngine(std::u16string_view text, const RecognitionOptions& options, SharedFindings* shared) {
  // Declared at function level because `shared` may point to it until the end of the run.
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
  stopPoint();
  shared->birthDates(text, found);
  detectBaselineItalianAddresses(text, found);
  detectBaselineUsUkAddresses(text, found);
  detectBaselineGermanAddresses(text, found);
  detectBaselineBornInPlaces(text, found);
  baselineNamesBeforeBirth(text, found);
  detectBaselineCompanies(text, found);
  stopPoint();
  // The words of quoted phrases live as long as this run.
  BaselineWords words(quotedWords(text));
  baselinePersonNameScan(text, words, found);
  stopPoint();
  // Supplied spans join before the first merge, so they compete with the detectors' own and can
  // feed the follow-up steps.
  found.insert(found.end(), options.nerSpans.begin(), options.nerSpans.end());
  if (!options.dictionary.empty()) scanDictionary(text, options.dictionary, found);
  const SpanList chosen = selectionMerge(std::move(found));
  stopPoint();

  SpanList widened = baselineLeftwardExtension(text, chosen, words);
  // Both coherence steps read `chosen`, not `widened`, so a name widened just above does not
  // change what they search for.
  append(widened, baselinePersonCoherence(text, chosen, words));
  append(widened, baselineCompanyCoherence(text, chosen));
  stopPoint();
  SpanList merged = selectionMerge(std::move(widened));
  // Removal comes last: spans of a disabled category still take part in both merges and in the
  // follow-up steps, and can displace spans of enabled ones. Filtering earlier would change the
  // result.
  std::erase_if(merged, [&](const Span& s) { return options.isDisabled(s.type); });
  return merged;
}

}  // namespace tarvela::detect
