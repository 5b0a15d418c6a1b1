#include "detect/engines/main_engine.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/job_stop.h"
#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/addresses/birth_place.h"
#include "detect/addresses/foreign_address.h"
#include "detect/cases/case_number.h"
#include "detect/companies/company_names.h"
#include "detect/contacts/email.h"
#include "detect/contacts/phone_rules.h"
#include "detect/contacts/tolerant_email.h"
#include "detect/contacts/tolerant_phone.h"
#include "detect/engines/collapsed_whitespace.h"
#include "detect/engines/explicit_names.h"
#include "detect/engines/person_candidate.h"
#include "detect/engines/scratch_context.h"
#include "detect/engines/shared_findings.h"
#include "detect/identifiers/iban.h"
#include "detect/identifiers/labels.h"
#include "detect/identifiers/tax_code.h"
#include "detect/identifiers/tolerant_identifiers.h"
#include "detect/label_tests.h"
#include "detect/labelled/labelled_mode.h"
#include "detect/merge.h"
#include "detect/overlap_tester.h"
#include "detect/persons/initials.h"
#include "detect/persons/institution_zones.h"
#include "detect/persons/leftward_extension.h"
#include "detect/persons/name_scan.h"
#include "detect/persons/person_coherence.h"
#include "detect/persons/name_context.h"
#include "detect/persons/signature_block.h"
#include "detect/pipeline/dictionary_scan.h"
#include "detect/plates/number_plate.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

bool isSpecialSpace(char16_t c) {
  return c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u202F' ||
         c == u'\u205F' || c == u'\u3000';
}

// Drops tolerant readings that contradict the first pass: a VAT number inside
// an address, or one that the first pass read as a phone number (after a
// phone label, or written with a phone prefix or area code) — unless it is
// "IT"-prefixed or a VAT label is on its line.
SpanList filterTolerant(std::u16string_view text, SpanList x, const SpanList& firstPass,
                        const RecognitionOptions& options) {
  static const Regex phoneShape("^\\(?(?:\\+|00)|^0\\d{1,3}[ \\t.\\-]");
  SpanList addresses, phones;
  for (const Span& s : firstPass) {
    if (s.type == "INDIRIZZO") addresses.push_back(s);
    if (s.type == "TELEFONO" && (phoneLabelTest(text, s.start) || phoneShape.matchAt(s.value, 0))) {
      phones.push_back(s);
    }
  }
  OverlapTester inAddress(addresses), inPhone(phones);
  SpanList kept;
  for (Span& s : x) {
    if (options.isDisabled(s.type)) continue;
    if (s.type == "PIVA" && (inAddress.overlaps(s.start, s.end) || inPhone.overlaps(s.start, s.end))) {
      bool prefixed = s.value.size() >= 2 && (s.value[0] == 'I' || s.value[0] == 'i') &&
                      (s.value[1] == 'T' || s.value[1] == 't');
      if (!prefixed && !labelOnLineTest(text, s.start, labels::vatLine())) continue;
    }
    kept.push_back(std::move(s));
  }
  return kept;
}

bool holdsPersonOrCompany(const SpanList& spans) {
  return std::any_of(spans.begin(), spans.end(),
                     [](const Span& s) { return s.type == "PERSONA" || s.type == "SOCIETA"; });
}

bool holdsPerson(const SpanList& spans) {
  return std::any_of(spans.begin(), spans.end(), [](const Span& s) { return s.type == "PERSONA"; });
}

// An upper-case letter followed by an upper-case letter, a mark, an
// apostrophe or a hyphen, or any character outside the Basic Multilingual
// Plane: the shapes the second pass of the name scan can add to.
bool mayHoldCapitalRuns(std::u16string_view text) {
  bool previousUpper = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) return true;
    bool upper;
    if (c < 0x80) {
      upper = isAsciiUpper(c);
      if (previousUpper && (upper || c == u'\'' || c == u'-')) return true;
    } else {
      upper = unicode::isUpper(c);
      if (previousUpper && (upper || unicode::isMark(c) || c == u'\u2019')) return true;
    }
    previousUpper = upper;
  }
  return false;
}

// The run of the main engine on one text (special spaces already replaced).
class Run {
 public:
  Run(std::u16string_view text, const RecognitionOptions& options, SharedFindings& shared, const SpanList* labelled)
      : text_(text), options_(options), shared_(shared), context_(text) {
    if (labelled) labelledMode_.emplace(text, *labelled);
  }

  // Each numbered step starts with a stop point of a superseded job.
  SpanList detect(DetectionInfo* info) {
    stopPoint();
    // 3. Can the text hold person names at all?
    const bool persons = personCandidateTest(context_);
    if (info) info->hasPersonCandidate = persons;
    if (persons) context_.enableLabelCache();
    const bool digits = hasDigit(text_);
    SpanList rules;

    stopPoint();
    // 5. First pass: identifiers, contacts and addresses written in one piece.
    detectLabelledTaxCodes(text_, rules);
    if (digits) shared_.vatNumbers(text_, rules);
    if (digits) detectIbans(text_, rules);
    detectEmails(text_, rules);
    if (digits) {
      detectUsUkAddresses(text_, rules);
      detectGermanAddresses(text_, rules);
      detectFrenchDutchPolishAddresses(text_, rules);
      collapsedWhitespacePass(text_, rules);
    }

    stopPoint();
    // 6–7. Second pass: tolerant reading across separators and OCR confusions.
    SpanList tolerant;
    readTolerantIdentifiers(text_, rules, tolerant);
    readTolerantEmails(text_, tolerant);
    readTolerantPhones(text_, tolerant);
    tolerant = filterTolerant(text_, std::move(tolerant), rules, options_);
    tolerantZones_ = OverlapTester(tolerant);
    rules.insert(rules.end(), std::make_move_iterator(tolerant.begin()), std::make_move_iterator(tolerant.end()));

    stopPoint();
    // 8. Case numbers, plates, dates, places after "nato a"/"born in", explicit name labels.
    if (digits) {
      detectCaseNumbers(text_, rules, shared_.caseNumberStarts(text_));
      detectNumberPlates(text_, rules);
      shared_.birthDates(text_, rules);
    }
    detectBornInPlaces(text_, rules);
    SpanList explicitSpans;
    explicitNameLabels(context_, explicitSpans);

    stopPoint();
    // 9–12. Labelled persons, the signature-block pass, non-name zones: the explicit list.
    if (labelledMode_) {
      const SpanList& labelledPersons = labelledMode_->persons();
      explicitSpans.insert(explicitSpans.end(), labelledPersons.begin(), labelledPersons.end());
    }
    if (persons) signatureBlockPass(context_, explicitSpans, rules);
    if (labelledMode_) {
      std::erase_if(explicitSpans, [&](const Span& s) { return labelledMode_->nonNames(s.start, s.end); });
    }
    context_.setExplicit(std::move(explicitSpans));
    rules.insert(rules.end(), context_.explicitSpans().begin(), context_.explicitSpans().end());

    stopPoint();
    // 13. Names, companies, user spans and the dictionary.
    if (persons) namesBeforeBirth(context_, rules);
    detectCompanies(text_, rules);
    context_.buildQuotedWords();
    if (persons) initialsRule(context_, rules);
    if (persons) personNameScan(context_, rules);
    if (labelledMode_) labelledMode_->addCompanies(rules, context_);
    rules.insert(rules.end(), options_.nerSpans.begin(), options_.nerSpans.end());
    detectBirthPlaces(context_, rules);
    if (!options_.dictionary.empty()) scanDictionary(text_, options_.dictionary, rules);

    stopPoint();
    // 14–16. Institution zones, the keep test, person filtering, the union merge.
    if (holdsPerson(rules)) zones_ = institutionZones(context_);
    if (labelledMode_) {
      std::erase_if(rules, [&](const Span& s) {
        return (s.type == "PERSONA" || s.type == "SOCIETA") && !s.fromUser() && labelledMode_->nonNames(s.start, s.end);
      });
    }
    SpanList merged = unionMerge(personFiltering(filtered(std::move(rules)), zones_, context_));
    if (!holdsPersonOrCompany(merged)) return merged;

    stopPoint();
    // 18. Further occurrences of the names and companies found.
    const bool personsOn = !options_.isDisabled("PERSONA");
    SpanList further = personCoherence(context_, merged, [&](size_t start, size_t end) {
      return afterLowerCase(text_, start) || (personsOn && context_.passesExplicitTest(start, end));
    });
    SpanList companies = companyCoherence(text_, merged);
    further.insert(further.end(), std::make_move_iterator(companies.begin()), std::make_move_iterator(companies.end()));

    stopPoint();
    // 19. Leftward extension, then the filters again.
    SpanList extended = leftwardNameExtension(context_, merged, labelledMode_.has_value());
    extended.insert(extended.end(), std::make_move_iterator(further.begin()), std::make_move_iterator(further.end()));
    SpanList t2 = personFiltering(filtered(std::move(extended)), zones_, context_);
    const bool changed = t2 != merged;
    SpanList d2 = changed ? unionMerge(std::move(t2)) : std::move(merged);

    stopPoint();
    // 20–21. A second pass of the name scan over runs in capitals next to names found.
    SpanList o2;
    if (holdsPerson(d2) && mayHoldCapitalRuns(text_)) personNameScan(context_, o2, &d2);
    if (o2.empty() && !changed) return d2;
    const bool addedNames = !o2.empty();
    d2.insert(d2.end(), std::make_move_iterator(o2.begin()), std::make_move_iterator(o2.end()));
    SpanList k2 = personFiltering(filtered(std::move(d2)), zones_, context_);
    return addedNames ? unionMerge(std::move(k2)) : k2;
  }

 private:
  // The keep test of the engine.
  bool keep(const Span& s) const {
    if (s.source == kSourceDictionary) return true;
    if (options_.isDisabled(s.type)) return false;
    if (s.type != "PERSONA") return true;
    if (s.source == kSourceRule && tolerantZones_.overlaps(s.start, s.end)) return false;
    return context_.passesExplicitTest(s.start, s.end);
  }

  SpanList filtered(SpanList spans) const {
    std::erase_if(spans, [&](const Span& s) { return !keep(s); });
    return spans;
  }

  std::u16string_view text_;
  const RecognitionOptions& options_;
  SharedFindings& shared_;
  ScratchContext context_;
  std::optional<LabelledMode> labelledMode_;
  OverlapTester tolerantZones_;
  std::vector<InstitutionZone> zones_;
};

}  // namespace

bool hasSpecialSpace(std::u16string_view text) noexcept {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xA0 && isSpecialSpace(c); });
}

std::u16string replaceSpecialSpaces(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (isSpecialSpace(c)) c = u' ';
  }
  return out;
}

SpanList mainEngine(std::u16string_view original, const RecognitionOptions& options, DetectionInfo* info,
                    SharedFindings* shared, const SpanList* labelled) {
  SharedFindings own(original);
  if (!shared) shared = &own;
  // Most texts hold no special space: then the text is read as it is, without a copy.
  std::u16string normalized;
  std::u16string_view text = original;
  if (hasSpecialSpace(original)) {
    normalized = replaceSpecialSpaces(original);
    text = normalized;
  }
  SpanList spans = Run(text, options, *shared, labelled).detect(info);
  resliceValues(spans, original);
  return spans;
}

}  // namespace tarvela::detect
