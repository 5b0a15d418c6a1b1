#include "detect/companies/company_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <unicode/uchar.h>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/candidate_search.h"
#include "detect/companies/company_words.h"
#include "detect/company_key.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// The longest stretch of name words and separators before a legal form:
// fifteen words of up to 71 characters, the spaces between them, a comma.
constexpr size_t kNameReach = 15 * 71 + 14 * 4 + 17;
constexpr size_t kMaxKeyName = 256;
constexpr size_t kMaxWalk = 256;
constexpr size_t kMaxGap = 5;

bool isLetterOrDigit(char32_t cp) {
  if (cp < 0x80) return isAsciiAlnum(static_cast<char16_t>(cp));
  return unicode::isLetter(cp) || unicode::isNumber(cp);
}

// The code point before `pos` is a letter or digit.
bool letterOrDigitBefore(std::u16string_view text, size_t pos) {
  if (pos == 0) return false;
  size_t p = pos - 1;
  if (isLowSurrogate(text[p]) && p > 0 && isHighSurrogate(text[p - 1])) --p;
  return isLetterOrDigit(codePointAt(text, p).value);
}

bool isLeadingWord(std::u16string_view lower) {
  static constexpr std::u16string_view kWords[] = {u"è",        u"iscritta", u"iscritto",   u"registrata",
                                                   u"registrato", u"risulta", u"denominata", u"denominato"};
  return isCompanyStopWord(lower) || std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

size_t countLettersDigits(std::u16string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    CodePoint cp = codePointAt(s, i);
    if (isLetterOrDigit(cp.value)) ++n;
    i += static_cast<size_t>(cp.units);
  }
  return n;
}

std::u16string_view trimSpaces(std::u16string_view s) {
  while (!s.empty() && isSpaceChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpaceChar(s.back())) s.remove_suffix(1);
  return s;
}

// The lower-case form of one code point, as the coherence keys and walks read it.
std::u16string lowerCodePoint(char32_t cp) {
  if (cp < 0x80) return std::u16string(1, static_cast<char16_t>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp));
  std::u16string one;
  appendCodePoint(one, cp);
  return unicode::toLower(one);
}

class Companies {
 public:
  explicit Companies(bool baseline) : baseline_(baseline) {}

  void find(std::u16string_view text, SpanList& out) const {
    static const Regex mainForm(std::string(legalFormPattern()) + "(?![\\p{L}0-9])");
    static const Regex baselineForm(std::string(baselineLegalFormPattern()) + "(?![\\p{L}0-9])");
    const Regex& form = baseline_ ? baselineForm : mainForm;
    std::vector<std::pair<size_t, size_t>> forms;
    form.forEach(text, [&](const Regex::Match& m) {
      forms.emplace_back(m.start, m.end);
      return true;
    });
    if (!forms.empty()) legalForms(text, forms, out);
    studios(text, out);
  }

 private:
  void legalForms(std::u16string_view text, const std::vector<std::pair<size_t, size_t>>& forms, SpanList& out) const {
    static const Regex mainCompany(
        "(?<![\\p{L}0-9])((?:[\\p{Lu}0-9][\\p{L}0-9'’&-]{0,70}|&)(?:[ \\t]{1,4}(?:[\\p{Lu}0-9][\\p{L}0-9'’&-]{0,70}|&)){0,14})"
        "[ \\t]{0,8},?[ \\t]{0,8}" + std::string(legalFormPattern()) + "\\.?(?![\\p{L}0-9])");
    static const Regex baselineCompany(
        "(?<![\\p{L}0-9])((?:[\\p{Lu}0-9][\\p{L}0-9'’&-]*|&)(?:[ \\t]{1,4}(?:[\\p{Lu}0-9][\\p{L}0-9'’&-]*|&)){0,14})"
        "[ \\t]*,?[ \\t]*" + std::string(baselineLegalFormPattern()) + "\\.?(?![\\p{L}0-9])");
    const Regex& company = baseline_ ? baselineCompany : mainCompany;
    // A name can only begin at a capital, a digit or "&" inside the run of
    // words, spaces and tabs that ends right before a legal form (and an
    // optional comma). The runs are found once, left to right.
    std::vector<std::pair<size_t, size_t>> runs;
    for (const auto& [formStart, formEnd] : forms) {
      size_t b = formStart;
      while (b > 0 && (text[b - 1] == u' ' || text[b - 1] == u'\t')) --b;
      if (b > 0 && text[b - 1] == u',') --b;
      const size_t limit = baseline_ || formStart < kNameReach ? 0 : formStart - kNameReach;
      while (b > limit) {
        const char16_t ch = text[b - 1];
        if (ch == u' ' || ch == u'\t' || ch == u'\'' || ch == u'\u2019' || ch == u'&' || ch == u'-' || isAsciiAlnum(ch) ||
            (ch >= 0x80 && !isSpaceChar(ch))) {
          --b;
        } else {
          break;
        }
      }
      if (!runs.empty() && b <= runs.back().second) {
        runs.back().second = std::max(runs.back().second, formStart);
      } else {
        runs.emplace_back(b, formStart);
      }
    }
    size_t run = 0;
    auto next = [&](size_t pos) {
      for (size_t c = pos; c < text.size(); ++c) {
        while (run < runs.size() && runs[run].second <= c) ++run;
        if (run == runs.size()) return kNoCandidate;
        if (c < runs[run].first) c = runs[run].first;
        const char16_t ch = text[c];
        if (isAsciiUpper(ch) || isAsciiDigit(ch) || ch == u'&' || ch >= 0x80) return c;
      }
      return kNoCandidate;
    };
    forEachCandidateMatch(text, company, next, [&](const Regex::Match& m) {
      accept(text, m, out);
      return true;
    });
  }

  void accept(std::u16string_view text, const Regex::Match& m, SpanList& out) const {
    static const Regex partner("(?<![\\p{L}])\\p{Lu}[\\p{L}'’-]{0,70}[ \\t]{1,8}e[ \\t]{1,8}$");
    static const Regex wordBefore("\\p{Lu}[\\p{L}'’.-]{0,70}[ \\t]{1,8}$");
    static const Regex anyForm(legalFormPattern());
    size_t start = m.start;
    size_t nameStart = m.groupStart(1);
    const size_t nameEnd = m.groupEnd(1);
    bool partnered = false;
    if (!baseline_) {
      std::u16string_view window = before(text, start, 90);
      if (auto p = partner.search(window)) {
        std::u16string_view part = window.substr(p->start);
        const size_t wordStart = start - window.size() + p->start;
        size_t wordEnd = wordStart;
        while (wordEnd < start && !isSpaceChar(text[wordEnd])) ++wordEnd;
        if (!anyForm.test(part) && !isGivenName(text.substr(wordStart, wordEnd - wordStart)) &&
            !wordBefore.test(before(text, wordStart, 60))) {
          start = wordStart;
          partnered = true;
        }
      }
    }
    // Leading stop words and verbs are not part of the name.
    while (!partnered) {
      size_t wordEnd = nameStart;
      while (wordEnd < nameEnd && !isSpaceChar(text[wordEnd])) ++wordEnd;
      if (wordEnd >= nameEnd) break;
      const std::u16string lower = lowerWord(text.substr(nameStart, wordEnd - nameStart));
      if (!(baseline_ ? isCompanyStopWord(lower) : isLeadingWord(lower))) break;
      while (wordEnd < nameEnd && isSpaceChar(text[wordEnd])) ++wordEnd;
      nameStart = start = wordEnd;
    }
    std::u16string_view name = text.substr(nameStart, nameEnd - nameStart);
    if (isCompanyStopWord(lowerWord(name))) return;
    if ((baseline_ ? baselineCompanyKey(name) : companyKey(name)).size() < 2) return;
    out.push_back(makeSpan("SOCIETA", text, start, m.end));
  }

  void studios(std::u16string_view text, SpanList& out) const {
    static const Regex mainStudio(
        "\\bStudio(?:\\s+(?:Legale|Associato|Tecnico|Notarile|Commerciale|Tributario|Professionale))*\\s+\\p{Lu}"
        "[\\p{L}'’-]*(?:(?:(?![\\r\\n])\\s)+(?:\\p{Lu}[\\p{L}'’-]*|&|e))*");
    static const Regex baselineStudio(
        "\\bStudio(?:\\s(?:Legale|Associato|Tecnico|Notarile|Commerciale|Tributario|Professionale))+"
        "(?:\\s(?:[\\p{Lu}][\\p{L}'’-]+|&|e))*\\s[\\p{Lu}][\\p{L}'’-]+");
    static const Regex onlyQualifiers(
        "^Studio(?:\\s+(?:Legale|Associato|Tecnico|Notarile|Commerciale|Tributario|Professionale))+$");
    if (text.find(u"Studio") == std::u16string_view::npos) return;
    (baseline_ ? baselineStudio : mainStudio).forEach(text, [&](const Regex::Match& m) {
      std::u16string_view value = text.substr(m.start, m.end - m.start);
      if (!baseline_) {
        if (onlyQualifiers.test(value)) return true;
        size_t last = value.size();
        while (last > 0 && !isSpaceChar(value[last - 1])) --last;
        if (isTitleRoleWord(value.substr(last), false)) return true;
      }
      out.push_back(makeSpan("SOCIETA", text, m.start, m.end));
      return true;
    });
  }

  bool baseline_;
};

// A character trie of company keys, walked over the text.
class KeyTrie {
 public:
  void add(std::u16string_view key) {
    uint32_t node = 0;
    for (char16_t c : key) {
      auto [it, added] = edges_.try_emplace(edgeKey(node, c), static_cast<uint32_t>(terminal_.size()));
      if (added) terminal_.push_back(false);
      node = it->second;
    }
    terminal_[node] = true;
  }
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t step(uint32_t node, char16_t c) const {
    auto it = edges_.find(edgeKey(node, c));
    return it == edges_.end() ? kNone : it->second;
  }
  bool terminal(uint32_t node) const { return terminal_[node]; }

 private:
  static uint64_t edgeKey(uint32_t node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }
  std::unordered_map<uint64_t, uint32_t> edges_;
  std::vector<bool> terminal_{false};
};

bool isGapChar(char16_t c) {
  return isSpaceChar(c) || c == u'.' || c == u'\'' || c == u'\u2019' || c == u'&' || c == u'-';
}

// The name of a SOCIETA span without its legal form, trimmed.
std::u16string_view nameWithoutForm(std::u16string_view value, const Regex& trailingForm) {
  size_t cut = value.size();
  if (auto m = trailingForm.search(value)) cut = m->start;
  return trimSpaces(value.substr(0, cut));
}

// The character before `pos` is a letter or an ASCII digit.
bool letterOrAsciiDigitBefore(std::u16string_view text, size_t pos) {
  if (pos == 0) return false;
  size_t p = pos - 1;
  if (isLowSurrogate(text[p]) && p > 0 && isHighSurrogate(text[p - 1])) --p;
  const char32_t cp = codePointAt(text, p).value;
  return cp < 0x80 ? isAsciiAlnum(static_cast<char16_t>(cp)) : unicode::isLetter(cp);
}

// The names of the baseline company coherence, read as their letters and
// digits (case-folded) with the places where a new word begins. A mention
// holds the same letters and digits; inside a word at most two spaces or
// full stops may stand between two of them, between two words one to five
// white-space characters or full stops. All names are looked for in one walk
// per starting letter, along a trie of their letters.
class BaselineNames {
 public:
  // Names of more letters and digits than this are not looked for again
  // (no company name is that long; it keeps every walk short).
  static constexpr size_t kMaxLetters = 256;

  void add(std::u16string_view name) {
    std::vector<bool> breaks;  // breaks[k]: a new word begins at letter k + 1
    uint32_t node = 0;
    size_t letters = 0;
    bool newWord = false;
    for (size_t i = 0; i < name.size();) {
      const CodePoint cp = codePointAt(name, i);
      i += static_cast<size_t>(cp.units);
      if (isSpaceChar(static_cast<char16_t>(cp.value < 0x10000 ? cp.value : 0))) {
        newWord = letters > 0;
        continue;
      }
      if (!isLetterOrDigit(cp.value)) continue;
      if (letters > 0) breaks.push_back(newWord);
      newWord = false;
      if (++letters > kMaxLetters) return;
      const char32_t folded = fold(cp.value);
      if (letters == 1) {
        firstLetters_.insert(folded);
        if (folded < 0x80) asciiFirst_[folded] = true;
      }
      node = child(node, folded, true);
    }
    if (letters == 0) return;
    nodes_[node].names.push_back(static_cast<uint32_t>(breaks_.size()));
    breaks_.push_back(std::move(breaks));
  }

  bool empty() const { return breaks_.empty(); }
  size_t size() const { return breaks_.size(); }
  // True when some name begins with the letter or digit `cp` (any case).
  bool mayBeginWith(char32_t cp) const {
    if (cp < 0x80) return asciiFirst_[cp >= 'A' && cp <= 'Z' ? cp + 32 : cp];
    return firstLetters_.count(fold(cp)) > 0;
  }

  // Calls found(name index, end of the name's letters) for every name
  // written from `start` on.
  template <class Found>
  void walk(std::u16string_view text, size_t start, Found found) {
    uint32_t node = 0;
    size_t pos = start;
    gaps_.clear();
    while (pos < text.size()) {
      const CodePoint cp = codePointAt(text, pos);
      if (!isLetterOrDigit(cp.value)) break;
      node = child(node, fold(cp.value), false);
      if (node == kNone) break;
      pos += static_cast<size_t>(cp.units);
      for (uint32_t n : nodes_[node].names) {
        if (fits(breaks_[n])) found(n, pos);
      }
      // The gap to the next letter or digit: what it allows between them.
      size_t next = pos;
      bool narrow = true;  // only spaces and full stops
      while (next < text.size() && next - pos <= 5 && (isSpaceChar(text[next]) || text[next] == u'.')) {
        narrow = narrow && (text[next] == u' ' || text[next] == u'.');
        ++next;
      }
      const size_t gap = next - pos;
      if (gap > 5 || next >= text.size()) break;
      gaps_.push_back(gap == 0 ? Gap::InWord : gap <= 2 && narrow ? Gap::Either : Gap::BetweenWords);
      pos = next;
    }
  }

 private:
  enum class Gap : unsigned char { InWord, Either, BetweenWords };
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    std::vector<uint32_t> names;  // names that end here
  };

  static char32_t fold(char32_t cp) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)); }

  uint32_t child(uint32_t node, char32_t c, bool create) {
    if (nodes_.empty()) nodes_.emplace_back();
    const uint64_t key = (static_cast<uint64_t>(node) << 21) | c;
    auto it = edges_.find(key);
    if (it != edges_.end()) return it->second;
    if (!create) return kNone;
    const uint32_t added = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    edges_.emplace(key, added);
    return added;
  }

  // The gaps read so far allow the name's word breaks.
  bool fits(const std::vector<bool>& breaks) const {
    if (breaks.size() != gaps_.size()) return false;
    for (size_t k = 0; k < breaks.size(); ++k) {
      if (breaks[k] ? gaps_[k] == Gap::InWord : gaps_[k] == Gap::BetweenWords) return false;
    }
    return true;
  }

  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, uint32_t> edges_;
  std::vector<std::vector<bool>> breaks_;
  std::vector<Gap> gaps_;
  std::unordered_set<char32_t> firstLetters_;
  std::array<bool, 128> asciiFirst_{};
};

}  // namespace

void detectCompanies(std::u16string_view text, SpanList& out) { Companies(false).find(text, out); }

void detectBaselineCompanies(std::u16string_view text, SpanList& out) { Companies(true).find(text, out); }

SpanList companyCoherence(std::u16string_view text, const SpanList& spans) {
  static const Regex trailingForm("[\\s,]{0,8}" + std::string(legalFormPattern()) + "\\.?\\s{0,8}$");
  KeyTrie trie;
  bool any = false;
  for (const Span& s : spans) {
    if (s.type != "SOCIETA") continue;
    std::u16string_view name = nameWithoutForm(s.value, trailingForm);
    if (name.size() > kMaxKeyName || countLettersDigits(name) < 4) continue;
    std::u16string key;
    for (size_t i = 0; i < name.size();) {
      CodePoint cp = codePointAt(name, i);
      if (isLetterOrDigit(cp.value)) key += lowerCodePoint(cp.value);
      i += static_cast<size_t>(cp.units);
    }
    trie.add(key);
    any = true;
  }
  SpanList out;
  if (!any) return out;
  for (size_t i = 0; i < text.size();) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      // ASCII fast path: skip what cannot start a walk, and words whose first
      // letter starts no key.
      if (!isAsciiAlnum(unit)) {
        ++i;
        continue;
      }
      if (trie.step(0, unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit + 32) : unit) == KeyTrie::kNone) {
        while (i < text.size() && isAsciiAlnum(text[i])) ++i;
        if (i < text.size() && text[i] >= 0x80) {
          while (i < text.size() && isLetterOrDigit(codePointAt(text, i).value)) i += static_cast<size_t>(codePointAt(text, i).units);
        }
        continue;
      }
    }
    CodePoint first = codePointAt(text, i);
    if (!isLetterOrDigit(first.value) || letterOrDigitBefore(text, i)) {
      i += static_cast<size_t>(first.units);
      continue;
    }
    // Walk from i through the trie.
    uint32_t node = 0;
    size_t pos = i;
    while (pos < text.size() && pos - i < kMaxWalk && node != KeyTrie::kNone) {
      CodePoint cp = codePointAt(text, pos);
      if (!isLetterOrDigit(cp.value)) break;
      for (char16_t u : lowerCodePoint(cp.value)) {
        node = trie.step(node, u);
        if (node == KeyTrie::kNone) break;
      }
      if (node == KeyTrie::kNone) break;
      pos += static_cast<size_t>(cp.units);
      const bool wordEnds = pos >= text.size() || !isLetterOrDigit(codePointAt(text, pos).value);
      if (trie.terminal(node) && wordEnds) {
        out.push_back(makeSpan("SOCIETA", text, i, pos, kSourceCoherence));
      }
      // A short gap of spaces and punctuation may separate two letters or digits.
      size_t gap = pos;
      while (gap < text.size() && gap - pos < kMaxGap + 1 && isGapChar(text[gap])) ++gap;
      if (gap > pos && gap - pos <= kMaxGap && gap < text.size() && isLetterOrDigit(codePointAt(text, gap).value)) {
        pos = gap;
      } else if (gap > pos) {
        break;
      }
    }
    i += static_cast<size_t>(first.units);
    // Walks start only at the first letter or digit of a word.
    while (i < text.size() && isLetterOrDigit(codePointAt(text, i).value)) i += static_cast<size_t>(codePointAt(text, i).units);
  }
  return out;
}

SpanList baselineCompanyCoherence(std::u16string_view text, const SpanList& spans) {
  static const Regex trailingForm("[\\s,]*" + std::string(baselineLegalFormPattern()) + "\\.?\\s*$");
  static const Regex formAfter("[ \\t]*,?[ \\t]*" + std::string(baselineLegalFormPattern()) + "\\.?",
                               Regex::kIgnoreCase);
  BaselineNames names;
  std::unordered_set<std::u16string> seen;
  for (const Span& s : spans) {
    if (s.type != "SOCIETA") continue;
    std::u16string_view name = nameWithoutForm(s.value, trailingForm);
    if (countLettersDigits(name) < 4 || !seen.insert(std::u16string(name)).second) continue;
    names.add(name);
  }
  SpanList out;
  if (names.empty()) return out;
  std::vector<size_t> lastEnd(names.size(), 0);  // each name's mentions do not overlap each other
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char16_t unit = text[i];
    char32_t first = unit;
    if (unit < 0x80) {
      ++i;
      if (!isAsciiAlnum(unit)) continue;
    } else {
      const CodePoint cp = codePointAt(text, i);
      i += static_cast<size_t>(cp.units);
      first = cp.value;
      if (!isLetterOrDigit(first)) continue;
    }
    if (!names.mayBeginWith(first) || letterOrAsciiDigitBefore(text, start)) continue;
    names.walk(text, start, [&](size_t nameIndex, size_t nameEnd) {
      if (start < lastEnd[nameIndex]) return;
      if (nameEnd < text.size()) {
        const char32_t next = codePointAt(text, nameEnd).value;
        if (next < 0x80 ? isAsciiAlnum(static_cast<char16_t>(next)) : unicode::isLetter(next)) return;
      }
      size_t end = nameEnd;
      if (auto form = formAfter.matchAt(text, nameEnd)) end = form->end;
      lastEnd[nameIndex] = end;
      out.push_back(makeSpan("SOCIETA", text, start, end, kSourceCoherence));
    });
  }
  return out;
}

}  // namespace tarvela::detect
