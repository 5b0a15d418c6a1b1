/*
 * Gives each span a placeholder number: the one already known for its key, or else the next of its
 * category. baselineNumbers builds a Numbering from the previous map and the text, then handles
 * the person spans before the others. Each span is looked up and then recorded, so that later
 * spans can find its form; the result therefore depends on the processing order. Person names are
 * compared through splitBaseline, other values through their canonical key.
 */
#include "mask/baseline_numbering.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "core/job_stop.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/categories.h"
#include "detect/words/name_words.h"
#include "mask/person_keys.h"
#include "mask/placeholder.h"

namespace tarvela::mask {
namespace {

struct BaselineName {
  std::u16string surname;
  std::u16string given;
  std::u16string joined() const { return surname + u'|' + given; }
};

// Builds the key parts in lower case. If Mario and Luca are common given names, "Rossi Mario Luca"
// and "Luca Mario Rossi" both give surname "rossi" and given "luca mario": given names are sorted,
// while the other words keep their order.
BaselineName splitBaseline(std::u16string_view name) {
  std::u16string text(name);
  // Both apostrophes must give the same key, so the typographic one becomes the plain one.
  std::replace(text.begin(), text.end(), u'\u2019', u'\'');
  std::vector<std::u16string> given;
  std::vector<std::u16string> other;
  // A word in capitals is a surname ("ROSSI Mario"), unless the whole name is
  // in capitals: "MARIO ROSSI" is the person "Mario Rossi", not another one.
  const auto words = nameWords(text);
  const bool wholeInCapitals =
      std::all_of(words.begin(), words.end(), [](const auto& word) { return isAllCapitals(word); });
  for (auto& word : words) {
    const bool isGiven = detect::isCommonGivenName(word) && (wholeInCapitals || !isAllCapitals(word));
    (isGiven ? given : other).push_back(unicode::toLower(word));
  }
  // With given names only, "Mario Luca" becomes surname "luca" and given "mario". A single given
  // name stays in `given` and leaves the surname empty, so it is not treated as a lone surname.
  if (other.empty() && given.size() >= 2) {
    other.push_back(given.back());
    given.pop_back();
  }
  std::sort(given.begin(), given.end());
  auto join = [](const std::vector<std::u16string>& words) {
    std::u16string out;
    for (const auto& w : words) {
      if (!out.empty()) out += u' ';
      out += w;
    }
    return out;
  };
  return {join(other), join(given)};
}

// The code is part of the key, so the same value in two categories gets separate numbers.
std::u16string valueKey(std::string_view code, std::u16string_view value) {
  return fromUtf8(code) + u'|' + detect::canonicalValueKey(code, value, detect::Engine::Baseline);
}

// Reads the digits between the last underscore and the closing bracket: "[PERSONA_12]" gives 12.
// The placeholder must be well formed, as nothing is checked here.
int64_t numberOf(std::u16string_view placeholder) {
  const size_t underscore = placeholder.rfind(u'_');
  int64_t n = 0;
  for (size_t i = underscore + 1; i + 1 < placeholder.size(); ++i) n = n * 10 + (placeholder[i] - u'0');
  return n;
}

class Numbering {
 public:
  // Previous entries supply both numbers and keys; placeholders in the text only raise the
  // counters. With [PERSONA_3] in the map and [PERSONA_7] in the text, the next new person is
  // number 8.
  Numbering(std::u16string_view text, const MapEntries& previous) {
    for (const auto& [placeholder, entry] : previous) {
      raise(entry.type, numberOf(placeholder));
      index(entry.type, entry.value, placeholder, true);
      for (const auto& v : entry.variants) index(entry.type, v, placeholder, true);
    }
    placeholderPattern().forEach(text, [&](const Regex::Match& m) {
      const std::string code = toUtf8(m.group(text, 1));
      if (const auto n = parsePlaceholder(m.group(text, 0), code); n && isCategoryCode(code)) raise(code, *n);
      return true;
    });
  }

  BaselineNumber personWithGivenNames(const BaselineName& name) {
    const auto it = byKey_.find(u"PERSONA|" + name.joined());
    BaselineNumber n = it != byKey_.end() ? it->second : fresh("PERSONA");
    // surnameOnly relies on this set, which also takes in a placeholder reused from the previous
    // map.
    numberedFullNames_[name.surname].insert(n.placeholder);
    return n;
  }

  // Full names numbered in this run take precedence over the key and over earlier entries. If two
  // or more share the surname, it could mean either person, so a fresh number is given without
  // trying the key.
  BaselineNumber surnameOnly(const BaselineName& name) {
    if (const auto full = numberedFullNames_.find(name.surname); full != numberedFullNames_.end()) {
      if (full->second.size() == 1) return byPlaceholder_.at(*full->second.begin());
      return fresh("PERSONA");
    }
    if (const auto it = byKey_.find(u"PERSONA|" + name.joined()); it != byKey_.end()) return it->second;
    if (const auto it = bySurname_.find(name.surname); it != bySurname_.end() && it->second.size() == 1) {
      return byPlaceholder_.at(*it->second.begin());
    }
    return fresh("PERSONA");
  }

  BaselineNumber other(std::string_view code, std::u16string_view value) {
    const auto it = byKey_.find(valueKey(code, value));
    return it != byKey_.end() ? it->second : fresh(code);
  }

  // The span's text becomes a form of the entry it was numbered with.
  void record(std::string_view code, std::u16string_view value, const BaselineNumber& n) {
    index(code, value, n.placeholder, n.fromPrevious);
  }

 private:
  void raise(std::string_view code, int64_t number) {
    int64_t& c = counters_[std::string(code)];
    c = std::max(c, number);
  }

  // Counters start at 0, so the first number is 1. The new placeholder can be found by key only
  // after record() has been called for the span.
  BaselineNumber fresh(std::string_view code) {
    const int64_t number = ++counters_[std::string(code)];
    BaselineNumber n{number, false, fromUtf8("[" + std::string(code) + "_" + std::to_string(number) + "]")};
    byPlaceholder_[n.placeholder] = n;
    return n;
  }

  void index(std::string_view code, std::u16string_view form, const std::u16string& placeholder, bool fromPrevious) {
    // try_emplace keeps the first description of a placeholder, so an entry from the previous map
    // stays marked as such when this run adds forms to it.
    auto [it, inserted] = byPlaceholder_.try_emplace(placeholder, BaselineNumber{numberOf(placeholder), fromPrevious, placeholder});
    const BaselineNumber n = it->second;
    if (code == "PERSONA") {
      const BaselineName name = splitBaseline(form);
      byKey_[u"PERSONA|" + name.joined()] = n;
      bySurname_[name.surname].insert(placeholder);
    } else {
      byKey_[valueKey(code, form)] = n;
    }
  }

  std::unordered_map<std::string, int64_t> counters_;
  std::unordered_map<std::u16string, BaselineNumber> byKey_;
  std::unordered_map<std::u16string, BaselineNumber> byPlaceholder_;
  // Holds placeholders from the previous map and from this run, unlike numberedFullNames_, which
  // holds only this run's full names.
  std::unordered_map<std::u16string, std::unordered_set<std::u16string>> bySurname_;
  std::unordered_map<std::u16string, std::unordered_set<std::u16string>> numberedFullNames_;
};

}  // namespace

std::u16string baselinePersonKey(std::u16string_view name) { return splitBaseline(name).joined(); }

std::vector<BaselineNumber> baselineNumbers(std::u16string_view text, const detect::SpanList& spans,
                                            const MapEntries& previous) {
  Numbering numbering(text, previous);
  std::vector<size_t> persons;
  std::vector<size_t> others;
  std::vector<size_t> wordCounts(spans.size(), 0);
  for (size_t i = 0; i < spans.size(); ++i) {
    stopPointEvery(i);
    if (spans[i].type == "PERSONA") {
      persons.push_back(i);
      wordCounts[i] = nameWords(spans[i].value).size();
    } else {
      others.push_back(i);
    }
  }
  // Longer names first, so that a lone surname meets the full names first.
  std::stable_sort(persons.begin(), persons.end(), [&](size_t a, size_t b) {
    // A full name has more words than its own lone surname. With "Rossi" at offset 0 and "Mario
    // Rossi" at 40, the full name is numbered first and "Rossi" then takes its number.
    if (wordCounts[a] != wordCounts[b]) return wordCounts[a] > wordCounts[b];
    return spans[a].start < spans[b].start;
  });
  std::stable_sort(others.begin(), others.end(), [&](size_t a, size_t b) { return spans[a].start < spans[b].start; });

  std::vector<BaselineNumber> numbers(spans.size());
  size_t done = 0;
  for (size_t i : persons) {
    stopPointEvery(++done);
    const BaselineName name = splitBaseline(spans[i].value);
    // Stored at the span's own index, so the result follows the order of `spans` whatever the
    // processing order.
    numbers[i] = name.given.empty() ? numbering.surnameOnly(name) : numbering.personWithGivenNames(name);
    numbering.record("PERSONA", spans[i].value, numbers[i]);
  }
  for (size_t i : others) {
    stopPointEvery(++done);
    numbers[i] = numbering.other(spans[i].type, spans[i].value);
    numbering.record(spans[i].type, spans[i].value, numbers[i]);
  }
  return numbers;
}

}  // namespace tarvela::mask
