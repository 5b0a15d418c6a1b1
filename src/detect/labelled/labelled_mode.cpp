/*
 * Combines the spans of the labelled-field pass with a list of spans found elsewhere. The
 * constructor sorts the labelled spans into persons and companies; addCompanies then puts
 * companies in place of unconfirmed persons they overlap, while nonNames tells whether a range
 * touches a field value that is no name. The two calls do not depend on each other's order.
 */
#include "detect/labelled/labelled_mode.h"

#include <algorithm>

#include "core/regex.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// White space at the ends is dropped and each inner run becomes one space, so "Mario \n Rossi " is
// "Mario Rossi" before lowering. A name broken over two lines thus compares equal to the same name
// on one.
std::u16string collapsedLower(std::u16string_view value) {
  std::u16string out;
  bool space = false;
  for (char16_t c : value) {
    if (isSpaceChar(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += u' ';
    space = false;
    out += c;
  }
  return lowerWord(out);
}

bool holdsGivenName(std::u16string_view value) {
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && isSpaceChar(value[i])) ++i;
    size_t j = i;
    while (j < value.size() && !isSpaceChar(value[j])) ++j;
    if (j > i && isGivenName(value.substr(i, j - i))) return true;
    i = j;
  }
  return false;
}

}  // namespace

LabelledMode::LabelledMode(std::u16string_view text, const SpanList& labelled) : text_(text) {
  for (const Span& s : labelled) {
    // Empty or out-of-range spans are left out, so the later substr calls on companies_ cannot
    // throw.
    if (s.end > text.size() || s.start >= s.end) continue;
    if (s.type == "PERSONA") {
      persons_.push_back(s);
      personValues_.insert(lowerWord(text.substr(s.start, s.end - s.start)));
    } else if (s.type == "SOCIETA") {
      companies_.push_back(s);
    }
  }
}

bool LabelledMode::nonNames(size_t start, size_t end) {
  // The zones are worked out on the first query and kept. That call changes the object, so one
  // instance must not be queried from several threads at once.
  if (!zones_) {
    std::vector<std::pair<size_t, size_t>> ranges;
    for (const NonNameZone& z : nonNameZones(text_)) ranges.emplace_back(z.start, z.end);
    zones_.emplace(std::move(ranges));
  }
  return zones_->overlaps(start, end);
}

void LabelledMode::addCompanies(SpanList& list, ScratchContext& context) {
  if (companies_.empty()) return;
  static const Regex clienteBefore("cliente[ \\t:|=\\-]*$", Regex::kIgnoreCase);
  SpanList confirming;
  std::unordered_set<std::u16string> confirmingValues;
  for (const Span& s : list) {
    if (s.type != "PERSONA") continue;
    std::u16string_view value = text_.substr(s.start, s.end - s.start);
    // A person is confirmed by a given name, by equalling a labelled person value, or by a
    // personal label before it. "Cliente" is no proof, since a client can just as well be a
    // company.
    const bool confirmed = holdsGivenName(value) || personValues_.count(lowerWord(value)) ||
                           (personalLabelTest(context, s.start) && !clienteBefore.test(before(text_, s.start, 32)));
    if (!confirmed) continue;
    confirming.push_back(s);
    confirmingValues.insert(collapsedLower(value));
  }
  OverlapTester confirmedRanges(confirming);
  SpanList admitted;
  for (const Span& c : companies_) {
    std::u16string_view value = text_.substr(c.start, c.end - c.start);
    // A company gives way when its text equals that of a person anywhere in the document, not only
    // where the two overlap.
    if (personValues_.count(lowerWord(value)) || confirmingValues.count(collapsedLower(value))) continue;
    if (confirmedRanges.overlaps(c.start, c.end)) continue;
    admitted.push_back(c);
  }
  if (admitted.empty()) return;
  OverlapTester companies(admitted);
  // Confirmed persons cannot be hit here, as companies overlapping them were not admitted. An
  // unconfirmed "Bertolini" inside "Bertolini S.r.l." is removed in favour of the company. The
  // companies are appended at the end, so the list may no longer be in text order.
  std::erase_if(list, [&](const Span& s) { return s.type == "PERSONA" && companies.overlaps(s.start, s.end); });
  list.insert(list.end(), admitted.begin(), admitted.end());
}

}  // namespace tarvela::detect
