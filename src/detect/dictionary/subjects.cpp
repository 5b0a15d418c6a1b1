#include "detect/dictionary/subjects.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/dictionary/dictionary_text.h"
#include "detect/dictionary/find_occurrences.h"
#include "detect/merge.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

const Regex& companyFormPattern() {
  static const Regex re(R"(\b(?:s\.?r\.?l|s\.?p\.?a|s\.?a\.?s|s\.?n\.?c|ltd|inc|llc|gmbh)\b)", Regex::kIgnoreCase);
  return re;
}

const Regex& trailingLegalFormPattern() {
  static const Regex re(R"(\b(s\.?r\.?l\.?|s\.?p\.?a\.?|ltd\.?|inc\.?)$)", Regex::kIgnoreCase);
  return re;
}

const Regex& initialPattern() {
  static const Regex re(R"(\b\p{L}\.)");
  return re;
}

std::vector<std::u16string> words(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::u16string current;
  for (char16_t c : text) {
    if (isSpaceChar(c)) {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

std::u16string joined(const std::vector<std::u16string>& parts) {
  std::u16string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += u' ';
    out += part;
  }
  return out;
}

// The comparison form of a name: normalised as the review compares values,
// white-space runs as one space.
std::u16string nameKey(std::u16string_view text) { return joined(words(normaliseForMatch(text))); }

// "Rossi Mario" (first word not a given name, last word one) as "Rossi, Mario".
std::u16string surnameFirstRead(std::u16string_view line) {
  if (line.find(u',') != std::u16string_view::npos) return std::u16string(line);
  std::vector<std::u16string> w = words(line);
  if (w.size() < 2 || isGivenName(w.front()) || !isGivenName(w.back())) return std::u16string(line);
  const std::u16string last = w.back();
  w.pop_back();
  return joined(w) + u", " + last;
}

// The first character of a text (a whole code point).
std::u16string firstCharacter(std::u16string_view text) {
  return text.empty() ? std::u16string() : std::u16string(text.substr(0, static_cast<size_t>(codePointAt(text, 0).units)));
}

// Given names and surname of a person subject (either may be empty).
struct PersonName {
  std::u16string given;
  std::u16string surname;
};

PersonName personName(std::u16string_view line) {
  const NameSplit split = splitName(surnameFirstRead(line));
  return PersonName{joined(split.given), joined(split.surname)};
}

bool endsWithOneOf(std::u16string_view text, std::u16string_view letters) {
  return !text.empty() && letters.find(text.back()) != std::u16string_view::npos;
}

// True when every given name is written out: letters (apostrophes and
// hyphens allowed), at least two of them.
bool givenNamesWrittenOut(const std::vector<std::u16string>& given) {
  if (given.empty()) return false;
  for (const auto& word : given) {
    int letters = 0;
    for (size_t pos = 0; pos < word.size();) {
      const CodePoint cp = codePointAt(word, pos);
      pos += static_cast<size_t>(cp.units);
      if (unicode::isLetter(cp.value) || unicode::isMark(cp.value)) {
        if (unicode::isLetter(cp.value)) ++letters;
      } else if (cp.value != U'\'' && cp.value != U'\u2019' && cp.value != U'-') {
        return false;
      }
    }
    if (letters < 2) return false;
  }
  return true;
}

// The given names detection found for each surname (both as name keys).
using PeopleBySurname = std::unordered_map<std::u16string, std::unordered_set<std::u16string>>;

PeopleBySurname peopleOf(const SpanList& evidence) {
  PeopleBySurname people;
  for (const Span& span : evidence) {
    if (span.type != "PERSONA") continue;
    const NameSplit split = splitName(span.value);
    if (split.surname.empty() || !givenNamesWrittenOut(split.given)) continue;
    people[nameKey(joined(split.surname))].insert(nameKey(joined(split.given)));
  }
  return people;
}

// One occurrence while proposals are worked out.
struct Found {
  size_t subject;
  size_t start;
  size_t end;
  bool dropped = false;
  size_t length() const { return end - start; }
};

// Within each subject: by start, the longer first, each kept unless it
// overlaps one kept before.
std::vector<Found> keepNonOverlapping(std::vector<Found> found) {
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.subject != b.subject) return a.subject < b.subject;
    if (a.start != b.start) return a.start < b.start;
    return a.end > b.end;
  });
  std::vector<Found> kept;
  for (const Found& f : found) {
    if (!kept.empty() && kept.back().subject == f.subject && f.start < kept.back().end) continue;
    kept.push_back(f);
  }
  return kept;
}

// Across subjects: drops each occurrence that lies inside a longer occurrence
// of another subject, then marks (in `overlapsOther`) the survivors that
// overlap an occurrence of another subject.
void settleAcrossSubjects(std::vector<Found>& found, std::vector<bool>& overlapsOther) {
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.start != b.start) return a.start < b.start;
    return a.end > b.end;
  });
  // Occurrences of one subject never overlap, so at any point the ones still
  // open belong to different subjects and are few.
  std::vector<size_t> open;
  for (size_t i = 0; i < found.size(); ++i) {
    Found& f = found[i];
    std::erase_if(open, [&](size_t o) { return found[o].end <= f.start; });
    for (size_t o : open) {
      const Found& other = found[o];
      if (other.subject != f.subject && other.end >= f.end && other.length() > f.length()) f.dropped = true;
    }
    open.push_back(i);
  }
  std::erase_if(found, [](const Found& f) { return f.dropped; });
  overlapsOther.assign(found.size(), false);
  open.clear();
  for (size_t i = 0; i < found.size(); ++i) {
    std::erase_if(open, [&](size_t o) { return found[o].end <= found[i].start; });
    for (size_t o : open) {
      if (found[o].subject != found[i].subject) overlapsOther[o] = overlapsOther[i] = true;
    }
    open.push_back(i);
  }
}

}  // namespace

size_t SubjectProposal::occurrences() const noexcept {
  size_t total = 0;
  for (const auto& variant : variants) total += variant.spans.size();
  return total;
}

std::vector<std::u16string> subjectLines(std::u16string_view subjectsText) {
  std::vector<std::u16string> lines;
  std::unordered_set<std::u16string> seen;
  for (std::u16string& line : trimmedLines(subjectsText)) {
    if (seen.insert(line).second) lines.push_back(std::move(line));
  }
  return lines;
}

std::string subjectType(std::u16string_view line) { return companyFormPattern().test(line) ? "SOCIETA" : "PERSONA"; }

std::vector<std::u16string> subjectForms(std::u16string_view line, std::string_view type) {
  std::vector<std::u16string> forms{std::u16string(line)};
  if (type == "SOCIETA") {
    if (const auto form = trailingLegalFormPattern().search(line)) {
      forms.emplace_back(trimmed(line.substr(0, form->start)));
    }
  } else {
    const PersonName name = personName(line);
    if (!name.given.empty() && !name.surname.empty()) {
      const std::u16string& g = name.given;
      const std::u16string& s = name.surname;
      const std::u16string initial = firstCharacter(g) + u".";
      forms.insert(forms.end(), {g + u" " + s, s + u" " + g, s + u", " + g, initial + u" " + s, s + u" " + initial, s});
      const std::u16string stem = s.substr(0, s.size() - 1);
      if (endsWithOneOf(s, u"iIyY")) forms.push_back(g + u" " + stem + u"a");
      if (endsWithOneOf(s, u"aA")) forms.push_back(g + u" " + stem + u"y");
      forms.push_back(g + u" " + s + u"'s");
    }
  }
  std::vector<std::u16string> distinct;
  for (auto& form : forms) {
    if (!form.empty() && std::find(distinct.begin(), distinct.end(), form) == distinct.end()) {
      distinct.push_back(std::move(form));
    }
  }
  return distinct;
}

std::vector<SubjectProposal> proposeSubjects(std::u16string_view text, std::u16string_view subjectsText,
                                             const SpanList& evidence) {
  std::vector<SubjectProposal> proposals;
  // Every distinct (type, form) is searched once, all in one pass.
  std::vector<NormalisedText::Term> terms;
  std::map<std::pair<std::string, std::u16string>, size_t> termIndex;
  std::vector<std::vector<size_t>> subjectsOfTerm;
  for (std::u16string& line : subjectLines(subjectsText)) {
    const size_t subject = proposals.size();
    SubjectProposal proposal;
    proposal.type = subjectType(line);
    for (std::u16string& form : subjectForms(line, proposal.type)) {
      auto [it, added] = termIndex.try_emplace({proposal.type, form}, terms.size());
      if (added) {
        terms.push_back({std::move(form), CategoryCode(proposal.type)});
        subjectsOfTerm.emplace_back();
      }
      subjectsOfTerm[it->second].push_back(subject);
    }
    proposal.term = std::move(line);
    proposals.push_back(std::move(proposal));
  }
  if (proposals.empty()) return proposals;

  const NormalisedText normalised(text);
  std::vector<Found> found;
  for (const NormalisedText::Occurrence& o : normalised.findEachRange(terms)) {
    for (size_t subject : subjectsOfTerm[o.term]) found.push_back(Found{subject, o.start, o.end});
  }
  found = keepNonOverlapping(std::move(found));
  std::vector<bool> overlapsOther;
  settleAcrossSubjects(found, overlapsOther);

  // Variants: the occurrences of a subject grouped by their exact text, in
  // text order (`found` is sorted by start).
  std::vector<std::unordered_map<std::u16string, size_t>> variantOf(proposals.size());
  for (size_t i = 0; i < found.size(); ++i) {
    const Found& f = found[i];
    SubjectProposal& proposal = proposals[f.subject];
    Span span = makeSpan(CategoryCode(proposal.type), text, f.start, f.end, kSourceDictionary);
    auto [it, added] = variantOf[f.subject].try_emplace(span.value, proposal.variants.size());
    if (added) proposal.variants.push_back(VariantProposal{span.value, {}, false});
    VariantProposal& variant = proposal.variants[it->second];
    if (overlapsOther[i]) variant.ambiguous = true;
    variant.spans.push_back(std::move(span));
  }

  // A bare surname or an initial may stand for another person detection found.
  const PeopleBySurname people = peopleOf(evidence);
  if (people.empty()) return proposals;
  for (SubjectProposal& proposal : proposals) {
    if (proposal.type != "PERSONA" || proposal.variants.empty()) continue;
    const PersonName name = personName(proposal.term);
    if (name.given.empty() || name.surname.empty()) continue;
    const std::u16string surname = nameKey(name.surname);
    const auto others = people.find(surname);
    if (others == people.end()) continue;
    const std::u16string given = nameKey(name.given);
    const bool someoneElse = std::any_of(others->second.begin(), others->second.end(),
                                         [&](const std::u16string& g) { return g != given; });
    if (!someoneElse) continue;
    for (VariantProposal& variant : proposal.variants) {
      if (nameKey(variant.value) == surname || initialPattern().test(variant.value)) variant.ambiguous = true;
    }
  }
  return proposals;
}

SpanList withConfirmedOccurrences(std::u16string_view text, const SpanList& spans, const SpanList& occurrences) {
  // The occurrences' ranges by start, with the running largest end, so that
  // "inside some occurrence" is one binary search per span.
  std::vector<std::pair<size_t, size_t>> ranges;
  for (const Span& o : occurrences) ranges.emplace_back(o.start, o.end);
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i) ranges[i].second = std::max(ranges[i].second, ranges[i - 1].second);
  SpanList kept;
  kept.reserve(spans.size() + occurrences.size());
  for (const Span& span : spans) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(span.start, SIZE_MAX));
    const bool inside = after != ranges.begin() && std::prev(after)->second >= span.end;
    if (!inside) kept.push_back(span);
  }
  kept.insert(kept.end(), occurrences.begin(), occurrences.end());
  SpanList merged = unionMerge(std::move(kept));
  resliceValues(merged, text);
  return merged;
}

}  // namespace tarvela::detect
