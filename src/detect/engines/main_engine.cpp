#include "detect/engines/main_engine.h"

#include <algorithm>
#include <iterator>

#include "core/regex.h"
#include "detect/cases/case_number.h"
#include "detect/contacts/email.h"
#include "detect/contacts/phone_rules.h"
#include "detect/contacts/tolerant_email.h"
#include "detect/contacts/tolerant_phone.h"
#include "detect/engines/collapsed_whitespace.h"
#include "detect/engines/shared_findings.h"
#include "detect/identifiers/iban.h"
#include "detect/identifiers/labels.h"
#include "detect/identifiers/tax_code.h"
#include "detect/identifiers/tolerant_identifiers.h"
#include "detect/label_tests.h"
#include "detect/merge.h"
#include "detect/overlap_tester.h"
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

}  // namespace

std::u16string replaceSpecialSpaces(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (isSpecialSpace(c)) c = u' ';
  }
  return out;
}

SpanList mainEngine(std::u16string_view original, const RecognitionOptions& options, DetectionInfo* info,
                    SharedFindings* shared) {
  SharedFindings own(original);
  if (!shared) shared = &own;
  // Most texts hold no special space: then the text is read as it is, without a copy.
  std::u16string normalized;
  std::u16string_view text = original;
  if (std::any_of(original.begin(), original.end(), [](char16_t c) { return c >= 0xA0 && isSpecialSpace(c); })) {
    normalized = replaceSpecialSpaces(original);
    text = normalized;
  }
  if (info) info->hasPersonCandidate = false;  // no person rules run in this engine yet
  const bool digits = hasDigit(text);
  SpanList rules;

  // First pass: identifiers and contacts written in one piece.
  detectLabelledTaxCodes(text, rules);
  if (digits) shared->vatNumbers(text, rules);
  if (digits) detectIbans(text, rules);
  detectEmails(text, rules);
  if (digits) collapsedWhitespacePass(text, rules);

  // Second pass: tolerant reading across separators and OCR confusions.
  SpanList tolerant;
  readTolerantIdentifiers(text, rules, tolerant);
  readTolerantEmails(text, tolerant);
  readTolerantPhones(text, tolerant);
  tolerant = filterTolerant(text, std::move(tolerant), rules, options);
  rules.insert(rules.end(), std::make_move_iterator(tolerant.begin()), std::make_move_iterator(tolerant.end()));

  if (digits) {
    detectCaseNumbers(text, rules, shared->caseNumberStarts(text));
    detectNumberPlates(text, rules);
    shared->birthDates(text, rules);
  }
  rules.insert(rules.end(), options.nerSpans.begin(), options.nerSpans.end());
  if (!options.dictionary.empty()) scanDictionary(text, options.dictionary, rules);

  // Keep test: dictionary spans always stay; other spans of disabled categories go.
  std::erase_if(rules, [&](const Span& s) { return s.source != kSourceDictionary && options.isDisabled(s.type); });
  SpanList merged = unionMerge(std::move(rules));
  resliceValues(merged, original);
  return merged;
}

}  // namespace tarvela::detect
