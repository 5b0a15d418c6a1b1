/*
 * Answers questions about positions, words and spans in one text by binary search or hash lookup
 * over data prepared from it. The constructor splits the text into tokens; quoted words, label
 * starts and explicit spans are filled in by later calls, and the tests on them see only what has
 * been added so far. The line index and the word-pair index are built by the first query that
 * needs them.
 */
#include "detect/engines/scratch_context.h"

#include <algorithm>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

ScratchContext::ScratchContext(std::u16string_view text) : text_(text) {
  // Offsets are kept in 32 bits; texts beyond that (far above the 20,000,000
  // characters ingestion accepts) are read without tokens.
  if (text.size() < UINT32_MAX) tokenize(text, words_, tokens_);
}

// Token ends increase, so the first end greater than `pos` is found by bisection. With tokens [0,
// 5) and [6, 10), position 3 gives 0, position 5 gives 1 because ends are exclusive, and position
// 10 gives 2, the token count.
size_t ScratchContext::tokenAtOrAfter(size_t pos) const {
  auto it = std::upper_bound(tokens_.begin(), tokens_.end(), pos,
                             [](size_t p, const Token& t) { return p < t.end; });
  return static_cast<size_t>(it - tokens_.begin());
}

size_t ScratchContext::tokenEndingAt(size_t pos) const {
  auto it = std::lower_bound(tokens_.begin(), tokens_.end(), pos,
                             [](const Token& t, size_t p) { return t.end < p; });
  if (it != tokens_.end() && it->end == pos) return static_cast<size_t>(it - tokens_.begin());
  return npos;
}

size_t ScratchContext::tokenStartingAt(size_t pos) const {
  auto it = std::lower_bound(tokens_.begin(), tokens_.end(), pos,
                             [](const Token& t, size_t p) { return t.start < p; });
  if (it != tokens_.end() && it->start == pos) return static_cast<size_t>(it - tokens_.begin());
  return npos;
}

void ScratchContext::buildQuotedWords() { quoted_ = quotedWords(text_); }

bool ScratchContext::nonName(uint32_t w) {
  if (words_.institution(w)) return true;
  if (quoted_.empty()) return false;
  return quoted_.count(std::u16string(words_.lower(w))) > 0;
}

bool ScratchContext::nameLike(uint32_t w) {
  if (!(words_.capitalised(w) || words_.allCaps(w) || words_.arabicPrefix(w))) return false;
  // A capitalised "Iva" survives here even as an institution or quoted word; the title test below
  // still applies to it.
  if (nonName(w) && words_.lower(w) != u"iva") return false;
  return !words_.titleWord(w);
}

bool ScratchContext::digitTouches(size_t i) const {
  const Token& t = tokens_[i];
  return (t.start > 0 && isAsciiDigit(text_[t.start - 1])) || (t.end < text_.size() && isAsciiDigit(text_[t.end]));
}

bool ScratchContext::nameCandidate(size_t i) { return nameLike(tokens_[i].word) && !digitTouches(i); }

int ScratchContext::cachedLabel(size_t offset) const {
  if (!labelCacheOn_) return -1;
  auto it = labelCache_.find(offset);
  return it == labelCache_.end() ? -1 : (it->second ? 1 : 0);
}

// Once the cache is full, new offsets stay unknown and cachedLabel keeps returning -1 for them.
// emplace keeps the first verdict stored for an offset.
void ScratchContext::rememberLabel(size_t offset, bool verdict) {
  if (labelCacheOn_ && labelCache_.size() < 16384) labelCache_.emplace(offset, verdict);
}

bool ScratchContext::isLabelStart(size_t pos) const {
  return std::binary_search(labelStarts_.begin(), labelStarts_.end(), pos);
}

// The running maximum never decreases, so the tests below can bisect on it although the ends
// themselves are unordered: ends 20, 8, 25 become 20, 20, 25. Equal starts keep their given order,
// which decides the span passesExplicitTest meets first.
void ScratchContext::setExplicit(SpanList spans) {
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  explicit_ = std::move(spans);
  explicitMaxEnd_.clear();
  size_t maxEnd = 0;
  for (const Span& s : explicit_) {
    maxEnd = std::max(maxEnd, s.end);
    explicitMaxEnd_.push_back(maxEnd);
  }
}

bool ScratchContext::insideExplicit(size_t start, size_t end) const {
  // Spans beginning at or before `start`: the one reaching furthest decides.
  auto it = std::upper_bound(explicit_.begin(), explicit_.end(), start,
                             [](size_t p, const Span& s) { return p < s.start; });
  if (it == explicit_.begin()) return false;
  // With spans [0, 20) and [5, 8), the range [6, 15) is inside: the nearest start belongs to the
  // span ending at 8, but the maximum so far is 20.
  return explicitMaxEnd_[static_cast<size_t>(it - explicit_.begin()) - 1] >= end;
}

bool ScratchContext::passesExplicitTest(size_t start, size_t end) const {
  // The first span in list order whose end lies after `start` is the first
  // position where the running maximum of the ends passes `start`.
  auto it = std::upper_bound(explicitMaxEnd_.begin(), explicitMaxEnd_.end(), start);
  if (it == explicitMaxEnd_.end()) return true;
  const Span& first = explicit_[static_cast<size_t>(it - explicitMaxEnd_.begin())];
  // With spans [0, 20) and [5, 8), the range [5, 8) fails: [0, 20) is met first, starts before 8
  // and is not the same range.
  return first.start >= end || (first.start == start && first.end == end);
}

void ScratchContext::buildLines() {
  if (!lineStarts_.empty()) return;
  // Pushed even for an empty text, so a non-empty list means "built" and lineNumber can subtract 1
  // without underflow.
  lineStarts_.push_back(0);
  for (size_t i = 0; i < text_.size(); ++i) {
    if (isLineBreak(text_[i])) lineStarts_.push_back(i + 1);
  }
}

size_t ScratchContext::lineNumber(size_t pos) {
  buildLines();
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
  return static_cast<size_t>(it - lineStarts_.begin()) - 1;
}

size_t ScratchContext::lineStart(size_t pos) {
  const size_t n = lineNumber(pos);
  return lineStarts_[n];
}

size_t ScratchContext::lineEnd(size_t pos) {
  size_t n = lineNumber(pos);
  return n + 1 < lineStarts_.size() ? lineStarts_[n + 1] - 1 : text_.size();
}

namespace {

// `first` fills the high half of the key and `second` the low half. UINT32_MAX as `second` marks a
// word on its own, so it must not be a real word index.
uint64_t pairKey(uint32_t first, uint32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

}  // namespace

void ScratchContext::buildPairIndex() {
  if (pairIndexBuilt_) return;
  pairIndexBuilt_ = true;
  for (size_t k = 0; k < tokens_.size(); ++k) {
    pairIndex_[pairKey(tokens_[k].word, UINT32_MAX)].push_back(static_cast<uint32_t>(k));
    if (k + 1 < tokens_.size()) pairIndex_[pairKey(tokens_[k].word, tokens_[k + 1].word)].push_back(static_cast<uint32_t>(k));
  }
}

bool ScratchContext::occursElsewhere(size_t first, size_t last) {
  const size_t r = tokens_[first].start;
  std::u16string_view needle = text_.substr(r, tokens_[last].end - r);
  std::u16string key(needle);
  if (auto it = elsewhere_.find(key); it != elsewhere_.end()) return it->second;
  buildPairIndex();
  bool found = false;
  // The index narrows the candidates to tokens with the same first word and, for a longer needle,
  // the same next word. The raw text is still compared in full, since later words and the
  // characters between them may differ.
  const uint32_t second = last > first ? tokens_[first + 1].word : UINT32_MAX;
  auto list = pairIndex_.find(pairKey(tokens_[first].word, second));
  if (list != pairIndex_.end()) {
    for (uint32_t other : list->second) {
      const size_t p = tokens_[other].start;
      if (p == r || p + needle.size() > text_.size()) continue;
      if (text_.substr(p, needle.size()) != needle) continue;
      if (p > 0 && isAsciiAlnum(text_[p - 1])) continue;
      const size_t q = p + needle.size();
      if (q < text_.size() && isAsciiAlnum(text_[q])) continue;
      found = true;
      break;
    }
  }
  if (elsewhere_.size() < 4096) elsewhere_.emplace(std::move(key), found);
  return found;
}

}  // namespace tarvela::detect
