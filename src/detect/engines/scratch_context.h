// Scratch context of one main-engine run: what the person, company and
// labelled-field rules share about the text they read.
//
// It holds the run's text (special spaces already replaced), its token list
// and word table (each computed once), the quoted-word set, the verdicts of the
// personal-label test by offset, the label starts recorded by the explicit
// name labels, the explicit name spans, and a line index. Every step of the
// run reads it instead of recomputing, which keeps each step linear in the
// text: no step rescans the whole text per name it finds.
//
// Thread-safety: one context per run, used by one thread.
// REQUIRES: the text outlives the context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "detect/persons/quoted_words.h"
#include "detect/persons/words_of_text.h"
#include "detect/span.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

class ScratchContext {
 public:
  explicit ScratchContext(std::u16string_view text);
  ScratchContext(const ScratchContext&) = delete;
  ScratchContext& operator=(const ScratchContext&) = delete;

  std::u16string_view text() const noexcept { return text_; }
  const std::vector<Token>& tokens() const noexcept { return tokens_; }
  WordTable& words() noexcept { return words_; }

  std::u16string_view tokenText(const Token& t) const { return text_.substr(t.start, t.length()); }
  // Index of the first token that ends after `pos` (the token holding `pos`
  // or the next one); tokens().size() when there is none.
  size_t tokenAtOrAfter(size_t pos) const;
  // Index of the token that ends exactly at `pos`, or npos.
  size_t tokenEndingAt(size_t pos) const;
  // Index of the token that starts exactly at `pos`, or npos.
  size_t tokenStartingAt(size_t pos) const;
  static constexpr size_t npos = static_cast<size_t>(-1);

  // Quoted-word set: the words of short capitalised phrases in quotation marks
  // (titles of works, products, projects), lower-cased with "’" as "'".
  void buildQuotedWords();
  void clearQuotedWords() { quoted_.clear(); }
  bool isQuotedWord(std::u16string_view lower) const { return !quoted_.empty() && quoted_.count(std::u16string(lower)); }

  // Word tests of the person rules, by word index.
  // Non-name word: an institution word or a quoted word (one trailing "." ignored).
  bool nonName(uint32_t w);
  // Capitalised, all capitals or "al-"/"el-"/"bin-" names; not a non-name word
  // ("iva" excepted) and not a title or role as a whole.
  bool nameLike(uint32_t w);
  // Name-like with no digit right before or after the token.
  bool nameCandidate(size_t tokenIndex);
  bool digitTouches(size_t tokenIndex) const;

  // Personal-label test verdicts by offset are remembered once enabled (only
  // when the text can hold person names), at most 16,384.
  void enableLabelCache() { labelCacheOn_ = true; }
  int cachedLabel(size_t offset) const;  // -1 unknown, else 0/1
  void rememberLabel(size_t offset, bool verdict);

  // Label starts recorded by the explicit name labels ("Cognome e nome:").
  // REQUIRES: added in increasing order.
  void addLabelStart(size_t pos) { labelStarts_.push_back(pos); }
  bool isLabelStart(size_t pos) const;

  // Explicit name spans: set once, sorted by start.
  void setExplicit(SpanList spans);
  const SpanList& explicitSpans() const noexcept { return explicit_; }
  // True when [start, end) lies inside an explicit name span.
  bool insideExplicit(size_t start, size_t end) const;
  // The explicit-span test: the first explicit span that ends after `start`
  // does not begin before `end`, or has exactly the range [start, end); true
  // when there is none.
  bool passesExplicitTest(size_t start, size_t end) const;

  // True when the text from the start of token `first` to the end of token
  // `last` also occurs at another position, with no ASCII letter or digit
  // right before or after it. Answered from an index of consecutive token
  // pairs (built on first use), so that asking never reads the whole text;
  // occurrences glued inside a longer hyphenated word are not counted.
  // Verdicts are remembered per text (at most 4,096).
  // REQUIRES: first <= last < tokens().size().
  bool occursElsewhere(size_t first, size_t last);

  // Line index: the start of the line holding `pos` and the end of that line
  // (the position of its line break or the text's end).
  size_t lineStart(size_t pos);
  size_t lineEnd(size_t pos);
  size_t lineNumber(size_t pos);

 private:
  void buildLines();

  std::u16string_view text_;
  WordTable words_;
  std::vector<Token> tokens_;
  QuotedWords quoted_;
  bool labelCacheOn_ = false;
  std::unordered_map<size_t, bool> labelCache_;
  std::vector<size_t> labelStarts_;
  SpanList explicit_;
  std::vector<size_t> explicitMaxEnd_;  // running maximum of the explicit spans' ends
  std::vector<size_t> lineStarts_;

  // Where each word, and each pair of consecutive words, occurs.
  void buildPairIndex();
  bool pairIndexBuilt_ = false;
  std::unordered_map<uint64_t, std::vector<uint32_t>> pairIndex_;
  std::unordered_map<std::u16string, bool> elsewhere_;
};

}  // namespace tarvela::detect
