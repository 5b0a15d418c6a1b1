#include "reduce/reduce_document.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>

#include "core/job_stop.h"
#include "ingest/line_repair/rejoin_broken_lines.h"
#include "reduce/duplicates.h"
#include "reduce/layout_repair.h"
#include "reduce/markdown_compaction.h"
#include "reduce/page_cleanup.h"
#include "reduce/running_headers.h"
#include "reduce/text_lines.h"
#include "reduce/token_index.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {
namespace {

using reduce::PageLines;

std::u16string joinPages(const std::vector<std::u16string>& pages) {
  size_t size = 0;
  for (const auto& p : pages) size += p.size() + 2;
  std::u16string raw;
  raw.reserve(size);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) raw += u"\n\n";
    raw += pages[i];
  }
  return raw;
}

// The raw text, the pages joined with blank lines, read in place: the result
// guard compares with it and counts it, and builds it only to return it.
// Nothing is kept per page, so that a document of millions of empty pages
// (form feeds) costs no more here than its text.
class JoinedPages {
 public:
  explicit JoinedPages(const std::vector<std::u16string>& pages) : pages_(pages) {
    for (const std::u16string& page : pages) size_ += page.size();
    if (!pages.empty()) size_ += 2 * (pages.size() - 1);
  }

  std::u16string build() const { return joinPages(pages_); }

  // True when `text` equals the raw text without its first `lead` and last
  // `trail` units.
  bool equals(std::u16string_view text, size_t lead = 0, size_t trail = 0) const {
    if (lead + trail > size_ || text.size() != size_ - lead - trail) return false;
    size_t pos = 0;  // offset of the piece in the raw text
    bool same = true;
    forEachPiece([&](std::u16string_view piece) {
      const size_t from = std::max(pos, lead);
      const size_t to = std::min(pos + piece.size(), size_ - trail);
      if (from < to && piece.substr(from - pos, to - from) != text.substr(from - lead, to - from)) same = false;
      pos += piece.size();
      return same && pos < size_ - trail;
    });
    return same;
  }

  // True when `text` and the raw text are equal once both are trimmed.
  bool equalsTrimmed(std::u16string_view text) const {
    size_t lead = 0;
    forEachPiece([&](std::u16string_view piece) {
      const size_t blank = leadingBlank(piece);
      lead += blank;
      return blank == piece.size();
    });
    if (lead == size_) return reduce::trimView(text).empty();
    size_t trail = 0;
    forEachPieceBackwards([&](std::u16string_view piece) {
      const size_t blank = trailingBlank(piece);
      trail += blank;
      return blank == piece.size();
    });
    return equals(reduce::trimView(text), lead, trail);
  }

  // Count of the raw text: pages are counted as they stand, and only a short
  // stretch around each blank line joining two of them, from the last
  // independent cut of one page to the first of the next, is built.
  int64_t count(TokenCounter& counter) const {
    int64_t n = 0;
    std::u16string pending;  // text to be counted together with what follows it
    for (size_t i = 0; i < pages_.size(); ++i) {
      const std::u16string_view page = pages_[i];
      if (i > 0) pending += u"\n\n";
      const size_t first = reduce::independentCutAfter(page, 1, page.size());
      if (first == page.size()) {
        pending += page;
        continue;
      }
      const size_t last = reduce::independentCutBefore(page, page.size() - 1, first);
      pending += page.substr(0, first);
      n += counter(pending) + counter(page.substr(first, last - first));
      pending = page.substr(last);
    }
    return n + counter(pending);
  }

 private:
  static constexpr std::u16string_view kSeparator = u"\n\n";

  // Calls visit(piece) for the pieces of the raw text in order (page, "\n\n",
  // page, …) while it returns true.
  template <class Visit>
  void forEachPiece(Visit&& visit) const {
    for (size_t i = 0; i < pages_.size(); ++i) {
      if (i > 0 && !visit(kSeparator)) return;
      if (!visit(std::u16string_view(pages_[i]))) return;
    }
  }
  template <class Visit>
  void forEachPieceBackwards(Visit&& visit) const {
    for (size_t i = pages_.size(); i-- > 0;) {
      if (!visit(std::u16string_view(pages_[i]))) return;
      if (i > 0 && !visit(kSeparator)) return;
    }
  }
  static size_t leadingBlank(std::u16string_view s) {
    const std::u16string_view t = reduce::trimView(s);
    return t.empty() ? s.size() : static_cast<size_t>(t.data() - s.data());
  }
  static size_t trailingBlank(std::u16string_view s) { return s.size() - reduce::trimEndView(s).size(); }

  const std::vector<std::u16string>& pages_;
  size_t size_ = 0;
};

// Appends the lines of a page to `text`, joined with line feeds, after a
// blank line when a page was appended before.
void appendPage(std::u16string& text, const PageLines& lines, bool first) {
  if (!first) text += u"\n\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u'\n';
    text += lines[i];
  }
}

}  // namespace

std::optional<ReductionMode> reductionModeFromName(std::string_view name) noexcept {
  if (name == "snella") return ReductionMode::snella;
  if (name == "fedele") return ReductionMode::fedele;
  return std::nullopt;
}

std::string_view reductionModeName(ReductionMode mode) noexcept {
  return mode == ReductionMode::fedele ? "fedele" : "snella";
}

ReductionResult reduceDocument(const std::vector<std::u16string>& pages, const ReductionOptions& options) {
  const bool lean = options.mode == ReductionMode::snella;
  const JoinedPages raw(pages);
  ReductionResult result;

  // Pages are split, cleaned and appended one at a time: nothing is kept
  // per page beyond what the running-header tables hold.
  std::u16string text;
  {
    size_t size = 0;
    for (const std::u16string& page : pages) size += page.size() + 2;
    text.reserve(size);
    std::optional<reduce::RunningHeaders> headers;
    if (lean) headers.emplace(pages);
    PageLines lines;
    std::deque<std::u16string> rebuilt;  // lines rebuilt by the page clean-up, until appended
    // `removed` lists every header and footer before what the clean-ups
    // removed, page by page in both parts.
    std::vector<std::u16string> cleaned;
    for (size_t p = 0; p < pages.size(); ++p) {
      stopPoint();
      reduce::splitPageLines(pages[p], lines);
      if (lean) {
        headers->removeFrom(p, lines, result.stats, result.removed);
        reduce::cleanPage(lines, options.ocrNoise, result.stats, cleaned, rebuilt);
      }
      appendPage(text, lines, p == 0);
      rebuilt.clear();
    }
    std::move(cleaned.begin(), cleaned.end(), std::back_inserter(result.removed));
  }

  // Each whole-text pass is a stop point of a superseded job.
  stopPoint();
  rejoinBrokenLinesInPlace(text);
  stopPoint();
  reduce::joinHyphenatedBreaks(text, result.stats.joinedHyphenations);
  stopPoint();
  reduce::normaliseSpaces(text);
  stopPoint();
  reduce::unwrapLines(text);
  stopPoint();
  reduce::collapseBlankLines(text);
  stopPoint();

  // Paragraphs (after the Lean removal of duplicates), blank ones dropped,
  // joined again in place: each is written at or before where it stood,
  // since at least two line feeds separated it from the one before.
  {
    std::vector<std::u16string_view> paragraphs = reduce::splitAtBlankLines(text);
    std::deque<std::u16string> rebuilt;
    if (lean) paragraphs = reduce::removeDuplicates(paragraphs, result.stats, result.removed, rebuilt);
    size_t w = 0;
    for (std::u16string_view p : paragraphs) {
      if (reduce::trimView(p).empty()) continue;
      if (w > 0) {
        text[w++] = u'\n';
        text[w++] = u'\n';
      }
      std::char_traits<char16_t>::move(text.data() + w, p.data(), p.size());
      w += p.size();
    }
    text.resize(w);
  }
  std::u16string candidate = std::move(text);
  stopPoint();
  reduce::compactTables(candidate);
  stopPoint();
  const std::u16string_view trimmed = reduce::trimView(candidate);
  const size_t lead = static_cast<size_t>(trimmed.data() - candidate.data());
  const size_t length = trimmed.size();
  candidate.erase(0, lead);
  candidate.resize(length);
  candidate += u'\n';

  // One piece memory for the few whole-text counts: the words of the raw
  // text are mostly those of the candidate, so its count is cheaper.
  TokenCounter counter(TokenCounter::Memory::document);
  reduce::CountedText counted = reduce::linkReferences(std::move(candidate), counter);

  // The result never costs more than the unreduced text, and a change of
  // surrounding white space alone is not worth returning.
  if (!raw.equals(counted.text)) {
    bool onlyEdgesDiffer = raw.equalsTrimmed(counted.text);
    if (onlyEdgesDiffer || (counted.tokens >= 0 ? counted.tokens : counter(counted.text)) > raw.count(counter)) {
      return ReductionResult{raw.build(), {}, {}};
    }
  }
  result.markdown = std::move(counted.text);
  return result;
}

}  // namespace tarvela
