#include "reduce/question_mode.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "core/job_stop.h"
#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "reduce/text_lines.h"
#include "reduce/token_index.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {
namespace {

constexpr int64_t kMinimumBudget = 800;
constexpr size_t kMaxHeadingLength = 120;
constexpr size_t kHeadingLookBack = 8;
constexpr size_t kNeighbourRanks = 3;
constexpr std::u16string_view kGapMarker = u"[…]";

// A term of at most 7 ASCII characters packed into one number (its units
// from the most significant byte down, then its length), so that stop words
// are found by comparing numbers; 0 for any other term.
uint64_t packedTerm(std::u16string_view term) noexcept {
  if (term.size() > 7) return 0;
  uint64_t key = 0;
  for (char16_t c : term) {
    if (c >= 0x80) return 0;
    key = key << 8 | c;
  }
  return key << 8 | term.size();
}

// The stop words (lower case, without accents), packed, in an open-addressed
// table of packed terms (0 marks an empty slot): one look-up per term of the
// text costs a multiplication and a probe or two.
class StopWords {
 public:
  StopWords() {
    const std::u16string_view words[] = {
        // Italian
        u"a", u"ad", u"al", u"alla", u"alle", u"anche", u"che", u"chi", u"ci", u"col", u"con", u"da", u"dal",
        u"dalla", u"dalle", u"dei", u"del", u"della", u"delle", u"dello", u"di", u"e", u"ed", u"gli", u"ha",
        u"hanno", u"i", u"il", u"in", u"la", u"le", u"lo", u"ma", u"mi", u"ne", u"nei", u"nel", u"nella", u"nelle",
        u"non", u"o", u"per", u"piu", u"quale", u"quali", u"quando", u"se", u"si", u"sia", u"sono", u"su", u"sul",
        u"sulla", u"tra", u"un", u"una", u"uno", u"come", u"cosa", u"dove", u"deve", u"devono", u"puo",
        u"possono", u"questo", u"questa", u"quello", u"quella",
        // English
        u"the", u"an", u"and", u"or", u"of", u"to", u"on", u"for", u"with", u"by", u"from", u"is", u"are", u"was",
        u"were", u"be", u"been", u"it", u"this", u"that", u"these", u"those", u"as", u"at", u"if", u"not", u"what",
        u"which", u"who", u"how", u"when", u"where", u"does", u"do", u"can", u"could", u"should", u"would"};
    for (std::u16string_view w : words) {
      const uint64_t key = packedTerm(w);
      size_t i = slotOf(key);
      while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) % kSlots;
      slots_[i] = key;
    }
  }
  // REQUIRES: key != 0 (a packed term).
  bool contains(uint64_t key) const noexcept {
    for (size_t i = slotOf(key);; i = (i + 1) % kSlots) {
      if (slots_[i] == key) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  static constexpr size_t kSlots = 512;
  static size_t slotOf(uint64_t key) noexcept { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 55); }
  uint64_t slots_[kSlots] = {};
};

const StopWords& stopWords() {
  static const StopWords words;
  return words;
}

bool isStopWord(std::u16string_view term) noexcept {
  if (term.size() > 7) return false;
  const uint64_t key = packedTerm(term);
  return key != 0 && stopWords().contains(key);
}

// The text lower-cased and decomposed, with every combining mark removed.
std::u16string foldForTerms(std::u16string_view text) {
  std::u16string decomposed = unicode::nfkd(unicode::toLower(text));
  std::u16string out;
  out.reserve(decomposed.size());
  for (size_t i = 0; i < decomposed.size();) {
    CodePoint cp = codePointAt(decomposed, i);
    if (!unicode::isMark(cp.value)) out.append(decomposed, i, cp.units);
    i += cp.units;
  }
  return out;
}

// The folded form of each unit of Latin-1 (U+0000 to U+00FF) and of general
// punctuation (U+2000 to U+206F), taken from foldForTerms itself. In these
// ranges lower-casing needs no context and decomposition works unit by unit
// (the marks it may reorder are all removed), so a word made only of such
// units folds to the concatenation of its units' folded forms.
class LatinFolds {
 public:
  LatinFolds() {
    for (char16_t c = 0; c < 0x100; ++c) latin_[c] = foldForTerms(std::u16string_view(&c, 1));
    for (char16_t c = 0x2000; c < 0x2070; ++c) punctuation_[c - 0x2000] = foldForTerms(std::u16string_view(&c, 1));
  }
  static bool covers(char16_t c) noexcept { return c < 0x100 || (c >= 0x2000 && c < 0x2070); }
  // REQUIRES: covers(c).
  const std::u16string& of(char16_t c) const noexcept { return c < 0x100 ? latin_[c] : punctuation_[c - 0x2000]; }

 private:
  std::u16string latin_[0x100];
  std::u16string punctuation_[0x70];
};

const LatinFolds& latinFolds() {
  static const LatinFolds folds;
  return folds;
}

// The folded form of a word: by units when LatinFolds covers them all.
std::u16string foldWord(std::u16string_view word) {
  const LatinFolds& folds = latinFolds();
  std::u16string out;
  out.reserve(word.size());
  for (char16_t c : word) {
    if (!LatinFolds::covers(c)) return foldForTerms(word);
    out += folds.of(c);
  }
  return out;
}

// Calls `visit` with every term of an already folded text.
template <typename Visit>
void forEachFoldedTerm(std::u16string_view folded, Visit& visit) {
  for (size_t i = 0; i < folded.size();) {
    size_t start = i;
    size_t codePoints = 0;
    while (i < folded.size()) {
      CodePoint cp = codePointAt(folded, i);
      if (!unicode::isLetter(cp.value) && !unicode::isNumber(cp.value)) break;
      i += cp.units;
      ++codePoints;
    }
    if (codePoints == 0) {
      i += codePointAt(folded, i).units;
      continue;
    }
    std::u16string_view term = folded.substr(start, i - start);
    if (codePoints >= 2 && !isStopWord(term)) visit(term);
  }
}

bool isSpace(char16_t c) { return c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : reduce::isSpaceUnit(c); }

// ASCII units lowered when they are letters or digits, 0 for any other.
struct AsciiTermUnits {
  char16_t lower[128] = {};
  AsciiTermUnits() {
    for (char16_t c = '0'; c <= '9'; ++c) lower[c] = c;
    for (char16_t c = 'a'; c <= 'z'; ++c) lower[c] = lower[c - ('a' - 'A')] = c;
  }
};
const AsciiTermUnits kAsciiTerms;

// Calls `visit` with every term of a text. The text is taken word by word
// (at white space, which neither case mapping nor decomposition looks
// across); words of plain ASCII, most of them, are folded here, the others
// through ICU.
template <typename Visit>
void forEachTerm(std::u16string_view text, Visit visit) {
  char16_t term[64];
  std::u16string longTerm;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && isSpace(text[i])) ++i;
    size_t start = i;
    bool ascii = true;
    while (i < text.size() && !isSpace(text[i])) {
      if (text[i] >= 0x80) ascii = false;
      ++i;
    }
    if (start == i) break;
    if (!ascii) {
      forEachFoldedTerm(foldWord(text.substr(start, i - start)), visit);
      continue;
    }
    // Runs of ASCII letters and digits, lowered as they are read; a term of
    // at most 7 units is packed on the way for the stop-word look-up.
    for (size_t k = start; k < i;) {
      if (kAsciiTerms.lower[text[k]] == 0) {
        ++k;
        continue;
      }
      const size_t b = k;
      uint64_t packed = 0;
      for (; k < i; ++k) {
        const char16_t c = kAsciiTerms.lower[text[k]];
        if (c == 0) break;
        if (k - b < std::size(term)) term[k - b] = c;
        packed = packed << 8 | c;
      }
      const size_t length = k - b;
      if (length < 2) continue;
      if (length <= 7 && stopWords().contains(packed << 8 | length)) continue;
      if (length <= std::size(term)) {
        visit(std::u16string_view(term, length));
        continue;
      }
      longTerm.resize(length);
      for (size_t j = b; j < k; ++j) longTerm[j - b] = kAsciiTerms.lower[text[j]];
      visit(std::u16string_view(longTerm));
    }
  }
}

bool isLineBreakAt(std::u16string_view text, size_t i, size_t& units) {
  if (text[i] == '\n') {
    units = 1;
    return true;
  }
  if (text[i] == '\r') {
    units = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return true;
  }
  return false;
}

// Paragraphs: pieces between runs of two or more line breaks, trimmed, empty
// pieces dropped.
std::vector<std::u16string_view> paragraphsOf(std::u16string_view text) {
  std::vector<std::u16string_view> paragraphs;
  auto add = [&](std::u16string_view piece) {
    std::u16string_view t = reduce::trimView(piece);
    if (!t.empty()) paragraphs.push_back(t);
  };
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    size_t units = 0;
    if (!isLineBreakAt(text, i, units)) {
      ++i;
      continue;
    }
    size_t end = i;
    int breaks = 0;
    while (i < text.size() && isLineBreakAt(text, i, units)) {
      ++breaks;
      i += units;
    }
    if (breaks >= 2) {
      add(text.substr(start, end - start));
      start = i;
    }
  }
  add(text.substr(start));
  return paragraphs;
}

const Regex& headingStart() {
  static const Regex re("^(?:#{1,6}\\s|(?:art\\.|articolo)\\s*\\d|\\d+(?:\\.\\d+)*\\.?\\s+\\p{L})", Regex::kIgnoreCase);
  return re;
}

const Regex& clauseNumber() {
  static const Regex re("^(?:#{1,6}\\s*)?(?:art(?:icolo|\\.)\\s*)?(\\d+(?:\\.\\d+)*)[.)]?\\s", Regex::kIgnoreCase);
  return re;
}

const Regex& clauseReference() {
  static const Regex re("(?:\\b(?:art\\.|articolo|clausola|punto|paragrafo)|§)\\s*(\\d+(?:\\.\\d+)*)",
                        Regex::kIgnoreCase);
  return re;
}

bool isHeading(std::u16string_view paragraph) {
  if (paragraph.size() > kMaxHeadingLength) return false;
  if (headingStart().test(paragraph)) return true;
  if (paragraph.size() < 4) return false;
  for (size_t i = 0; i < paragraph.size();) {
    CodePoint cp = codePointAt(paragraph, i);
    i += cp.units;
    char32_t c = cp.value;
    bool cased = unicode::isUpper(c) || unicode::isLower(c) || unicode::generalCategory(c) == 3 /* Lt */;
    bool allowed = cased || (c >= '0' && c <= '9') || unicode::isWhiteSpace(c) || c == '.' || c == ',' ||
                   c == '\'' || c == U'’' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// The count of a paragraph in two parts split at its last independent cut:
// the head, most of it, and the tail, its last word or so. A paragraph
// without a cut is all tail.
struct ParagraphCount {
  size_t cut = 0;  // offset of the cut in the paragraph; 0 when it has none
  int64_t head = 0;
  int64_t tail = 0;
};

std::vector<ParagraphCount> countParagraphs(const std::vector<std::u16string_view>& paragraphs, TokenCounter& counter) {
  std::vector<ParagraphCount> counts(paragraphs.size());
  for (size_t k = 0; k < paragraphs.size(); ++k) {
    stopPointEvery(k);
    const std::u16string_view p = paragraphs[k];
    ParagraphCount& c = counts[k];
    c.cut = p.empty() ? 0 : reduce::independentCutBefore(p, p.size() - 1, 0);
    c.head = counter(p.substr(0, c.cut));
    c.tail = counter(p.substr(c.cut));
  }
  return counts;
}

// Count of a text holding paragraphs at the given offsets (in order, each
// with its count, or null for other items): where a paragraph starts at an
// independent cut of the text, its head is taken as counted; everything
// else is counted directly, in stretches between such heads.
int64_t countWithHeads(std::u16string_view text, const std::vector<size_t>& offsets,
                       const std::vector<const ParagraphCount*>& counts, TokenCounter& counter) {
  int64_t n = 0;
  size_t pos = 0;  // the text before `pos` is counted
  for (size_t k = 0; k < offsets.size(); ++k) {
    const ParagraphCount* c = counts[k];
    if (c == nullptr || c->cut == 0) continue;
    const size_t from = offsets[k];
    if (!isIndependentCut(text, from)) continue;
    n += counter(text.substr(pos, from - pos)) + c->head;
    pos = from + c->cut;
  }
  return n + counter(text.substr(pos));
}

int64_t countWithParagraphs(std::u16string_view text, const std::vector<std::u16string_view>& paragraphs,
                            const std::vector<ParagraphCount>& counts, TokenCounter& counter) {
  std::vector<size_t> offsets;
  std::vector<const ParagraphCount*> pointers;
  offsets.reserve(counts.size());
  pointers.reserve(counts.size());
  for (size_t k = 0; k < counts.size(); ++k) {
    offsets.push_back(static_cast<size_t>(paragraphs[k].data() - text.data()));
    pointers.push_back(&counts[k]);
  }
  return countWithHeads(text, offsets, pointers, counter);
}

}  // namespace

std::vector<std::u16string> questionTerms(std::u16string_view text) {
  std::vector<std::u16string> terms;
  forEachTerm(text, [&](std::u16string_view t) { terms.emplace_back(t); });
  return terms;
}

QuestionSelection selectForQuestion(std::u16string_view text, std::u16string_view question,
                                    std::optional<int64_t> budgetTokens) {
  TokenCounter counter(TokenCounter::Memory::document);
  const std::vector<std::u16string_view> paragraphs = paragraphsOf(text);
  const std::vector<ParagraphCount> paragraphCounts = countParagraphs(paragraphs, counter);
  const int64_t textTokens = countWithParagraphs(text, paragraphs, paragraphCounts, counter);

  QuestionSelection result;
  result.budget = budgetTokens ? *budgetTokens : std::max(kMinimumBudget, (textTokens * 3 + 5) / 10);

  // The question's terms, de-duplicated in first-occurrence order.
  std::vector<std::u16string> terms;
  for (std::u16string& t : questionTerms(question)) {
    if (std::find(terms.begin(), terms.end(), t) == terms.end()) terms.push_back(std::move(t));
  }
  if (terms.empty() || textTokens <= result.budget) {
    result.text = std::u16string(text);
    result.kept.resize(paragraphs.size());
    std::iota(result.kept.begin(), result.kept.end(), size_t{0});
    result.tokens = textTokens;
    return result;
  }

  // BM25 over the paragraphs.
  const size_t n = paragraphs.size();
  std::unordered_map<std::u16string_view, size_t> termIndex;
  // Lengths of the question's terms: most words of the text have none of
  // them and need no look-up.
  // Lengths and first units of the question's terms: most words of the text
  // match none of them and need no look-up.
  std::vector<uint64_t> termShapes;  // by length, a bit per first unit modulo 64
  for (size_t q = 0; q < terms.size(); ++q) {
    termIndex.emplace(terms[q], q);
    if (termShapes.size() <= terms[q].size()) termShapes.resize(terms[q].size() + 1);
    termShapes[terms[q].size()] |= uint64_t{1} << (terms[q][0] % 64);
  }
  const size_t termCount = terms.size();
  std::vector<int> tf(n * termCount, 0);  // paragraph k, term q at k * termCount + q
  std::vector<size_t> length(n, 0);
  std::vector<size_t> df(termCount, 0);
  size_t totalLength = 0;
  for (size_t k = 0; k < n; ++k) {
    stopPointEvery(k);
    int* row = tf.data() + k * termCount;
    forEachTerm(paragraphs[k], [&](std::u16string_view t) {
      ++length[k];
      if (t.size() >= termShapes.size() || !(termShapes[t.size()] >> (t[0] % 64) & 1)) return;
      auto it = termIndex.find(t);
      if (it != termIndex.end()) ++row[it->second];
    });
    totalLength += length[k];
    for (size_t q = 0; q < termCount; ++q) {
      if (row[q] > 0) ++df[q];
    }
  }
  const double averageLength = totalLength == 0 ? 1.0 : static_cast<double>(totalLength) / static_cast<double>(n);
  std::vector<double> score(n, 0.0);
  for (size_t k = 0; k < n; ++k) {
    for (size_t q = 0; q < termCount; ++q) {
      const int termFrequency = tf[k * termCount + q];
      if (termFrequency == 0) continue;
      double idf = std::log(1.0 + (static_cast<double>(n) - df[q] + 0.5) / (df[q] + 0.5));
      double f = termFrequency;
      score[k] += idf * f * 2.2 / (f + 1.2 * (0.25 + 0.75 * static_cast<double>(length[k]) / averageLength));
    }
  }

  std::vector<int64_t> tokens(n);
  for (size_t k = 0; k < n; ++k) tokens[k] = paragraphCounts[k].head + paragraphCounts[k].tail;

  // The first paragraph of each clause number.
  std::unordered_map<std::u16string_view, size_t> clauseAt;
  for (size_t k = 0; k < n; ++k) {
    if (auto m = clauseNumber().matchAt(paragraphs[k], 0)) clauseAt.emplace(m->group(paragraphs[k], 1), k);
  }

  std::vector<bool> kept(n, false);
  int64_t total = 0;
  auto take = [&](long long k, bool forced) {
    if (k < 0 || static_cast<size_t>(k) >= n || kept[k]) return;
    if (!forced && total + tokens[k] > result.budget) return;
    kept[k] = true;
    total += tokens[k];
  };
  take(0, false);

  std::vector<size_t> ranked;
  for (size_t k = 0; k < n; ++k) {
    if (score[k] > 0) ranked.push_back(k);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) { return score[a] > score[b]; });
  std::vector<signed char> heading(n, -1);
  for (size_t r = 0; r < ranked.size(); ++r) {
    const auto k = static_cast<long long>(ranked[r]);
    take(k, r == 0);
    if (!kept[k]) continue;
    for (long long j = k - 1; j >= 0 && j >= k - static_cast<long long>(kHeadingLookBack); --j) {
      if (heading[j] < 0) heading[j] = isHeading(paragraphs[j]) ? 1 : 0;
      if (heading[j] == 1) {
        take(j, false);
        break;
      }
    }
    clauseReference().forEach(paragraphs[k], [&](const Regex::Match& m) {
      auto it = clauseAt.find(m.group(paragraphs[k], 1));
      if (it != clauseAt.end()) take(static_cast<long long>(it->second), false);
      return true;
    });
    if (r < kNeighbourRanks) {
      take(k - 1, false);
      take(k + 1, false);
    }
  }

  // The selected text, counted with the heads of its paragraphs.
  std::vector<size_t> itemOffsets;
  std::vector<const ParagraphCount*> itemCounts;
  size_t size = 0;
  for (size_t k = 0; k < n; ++k) size += kept[k] ? paragraphs[k].size() + 2 : 0;
  result.text.reserve(size + 1);
  result.excluded.reserve(n - std::count(kept.begin(), kept.end(), true));
  bool lastWasGap = false;
  bool first = true;
  for (size_t k = 0; k < n; ++k) {
    if (!kept[k]) {
      result.excluded.push_back({k, std::u16string(paragraphs[k])});
      if (lastWasGap) continue;
    } else {
      result.kept.push_back(k);
    }
    if (!first) result.text += u"\n\n";
    itemOffsets.push_back(result.text.size());
    itemCounts.push_back(kept[k] ? &paragraphCounts[k] : nullptr);
    result.text += kept[k] ? paragraphs[k] : kGapMarker;
    lastWasGap = !kept[k] || paragraphs[k] == kGapMarker;
    first = false;
  }
  result.text += u'\n';
  result.tokens = countWithHeads(result.text, itemOffsets, itemCounts, counter);
  return result;
}

}  // namespace tarvela
