// The name split and the person key.
//
// A written name is divided into given names and surname by a few cues, in
// order of reliability: a comma ("Rossi, Mario"), a surname particle ("Maria De
// Luca", "De Luca Maria"), a surname written in capitals ("ROSSI Mario"), and
// the given-name list ("Mario Paolo Rossi"). Without any cue the last word is
// taken as the surname.
#include <optional>
#include <unordered_map>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

using Words = std::vector<std::u16string>;

// Names longer than this remember the word tests of repeated words.
constexpr size_t kCacheAbove = 32;

Words splitWords(std::u16string_view text) {
  Words words;
  size_t pos = 0;
  while (pos < text.size()) {
    const CodePoint cp = codePointAt(text, pos);
    if (unicode::isWhiteSpace(cp.value)) {
      pos += static_cast<size_t>(cp.units);
      continue;
    }
    const size_t start = pos;
    while (pos < text.size()) {
      const CodePoint inner = codePointAt(text, pos);
      if (unicode::isWhiteSpace(inner.value)) break;
      pos += static_cast<size_t>(inner.units);
    }
    words.emplace_back(text.substr(start, pos - start));
  }
  return words;
}

bool isAllCaps(std::u16string_view word) { return unicode::toUpper(word) == word; }

Words slice(const Words& words, size_t from, size_t to) {
  return Words(words.begin() + static_cast<std::ptrdiff_t>(from),
               words.begin() + static_cast<std::ptrdiff_t>(to));
}

// The particle and given-name verdicts of the words of one name, each computed
// at most once per word position, and once per distinct word in long names.
class WordTests {
 public:
  explicit WordTests(const Words& words)
      : words_(words), particle_(words.size()), given_(words.size()) {}

  bool particle(size_t i) { return test(i, particle_, particleByWord_, isParticle); }
  bool given(size_t i) { return test(i, given_, givenByWord_, isGivenName); }

 private:
  using Cache = std::unordered_map<std::u16string, bool>;

  bool test(size_t i, std::vector<std::optional<bool>>& verdicts, Cache& byWord,
            bool (*check)(std::u16string_view)) {
    if (verdicts[i]) return *verdicts[i];
    bool verdict;
    if (words_.size() > kCacheAbove) {
      auto [it, inserted] = byWord.try_emplace(words_[i], false);
      if (inserted) it->second = check(words_[i]);
      verdict = it->second;
    } else {
      verdict = check(words_[i]);
    }
    verdicts[i] = verdict;
    return verdict;
  }

  const Words& words_;
  std::vector<std::optional<bool>> particle_;
  std::vector<std::optional<bool>> given_;
  Cache particleByWord_;
  Cache givenByWord_;
};

NameSplit givenThenSurname(const Words& words, size_t at) {
  return NameSplit{slice(words, 0, at), slice(words, at, words.size())};
}

NameSplit surnameThenGiven(const Words& words, size_t at) {
  return NameSplit{slice(words, at, words.size()), slice(words, 0, at)};
}

std::u16string joinNormalized(const Words& words) {
  std::u16string out;
  for (const std::u16string& word : words) {
    if (!out.empty()) out += u' ';
    out += normalizeWord(word);
  }
  return out;
}

}  // namespace

NameSplit splitName(std::u16string_view text) {
  const size_t comma = text.find(u',');
  if (comma != std::u16string_view::npos) {
    return NameSplit{splitWords(text.substr(comma + 1)), splitWords(text.substr(0, comma))};
  }

  const Words words = splitWords(text);
  const size_t n = words.size();
  if (n == 0) return {};
  WordTests tests(words);

  for (size_t s = 0; s < n; ++s) {
    if (!tests.particle(s)) continue;
    if (s > 0) return givenThenSurname(words, s);
    // The name opens with a particle: the particles and the word after them
    // are the surname's core; given names may follow.
    size_t t = 0;
    while (t < n && tests.particle(t)) ++t;
    for (++t; t < n; ++t) {
      if (tests.given(t)) return surnameThenGiven(words, t);
    }
    return NameSplit{{}, words};
  }

  std::optional<size_t> firstGiven;
  for (size_t c = 0; c < n; ++c) {
    if (tests.given(c)) {
      firstGiven = c;
      break;
    }
  }
  const bool firstInCaps = isAllCaps(words[0]);
  if (firstGiven && *firstGiven > 0 && firstInCaps) return surnameThenGiven(words, *firstGiven);
  if (firstGiven && *firstGiven == 0) {
    if (n == 1) return NameSplit{words, {}};
    if (firstInCaps && !isAllCaps(words[1]) && tests.given(1)) return surnameThenGiven(words, 1);
    size_t end = 1;
    while (end + 1 < n && tests.given(end)) ++end;
    return givenThenSurname(words, end);
  }
  if (n == 1) return NameSplit{{}, words};
  return givenThenSurname(words, n - 1);
}

PersonKey personKey(std::u16string_view text) {
  const NameSplit split = splitName(text);
  return PersonKey{joinNormalized(split.surname), joinNormalized(split.given)};
}

std::u16string PersonKey::joined() const { return surname + u'|' + given; }

}  // namespace tarvela::detect
