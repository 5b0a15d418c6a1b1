#include "reduce/reduce_document.h"

#include <deque>

#include "ingest/line_repair/rejoin_broken_lines.h"
#include "reduce/duplicates.h"
#include "reduce/layout_repair.h"
#include "reduce/markdown_compaction.h"
#include "reduce/page_cleanup.h"
#include "reduce/running_headers.h"
#include "reduce/text_lines.h"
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

// The lines of a page, with CR LF and lone CR read as LF.
PageLines pageLines(std::u16string_view page) {
  PageLines lines;
  size_t start = 0;
  for (size_t i = page.find_first_of(u"\r\n"); i != std::u16string_view::npos; i = page.find_first_of(u"\r\n", start)) {
    lines.push_back(page.substr(start, i - start));
    start = i + (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n' ? 2 : 1);
  }
  lines.push_back(page.substr(start));
  return lines;
}

std::u16string joinLines(const std::vector<PageLines>& pages) {
  size_t size = 0;
  for (const PageLines& page : pages) {
    for (std::u16string_view line : page) size += line.size() + 2;
  }
  std::u16string text;
  text.reserve(size);
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) text += u"\n\n";
    for (size_t i = 0; i < pages[p].size(); ++i) {
      if (i > 0) text += u'\n';
      text += pages[p][i];
    }
  }
  return text;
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
  const std::u16string raw = joinPages(pages);
  ReductionResult result;

  std::u16string text;
  {
    std::vector<PageLines> lines;
    std::deque<std::u16string> rebuilt;
    lines.reserve(pages.size());
    for (const std::u16string& page : pages) lines.push_back(pageLines(page));
    if (lean) {
      reduce::removeRunningHeaders(lines, result.stats, result.removed);
      for (PageLines& page : lines) reduce::cleanPage(page, options.ocrNoise, result.stats, result.removed, rebuilt);
    }
    text = joinLines(lines);
  }

  rejoinBrokenLinesInPlace(text);
  reduce::joinHyphenatedBreaks(text, result.stats.joinedHyphenations);
  reduce::normaliseSpaces(text);
  reduce::unwrapLines(text);
  reduce::collapseBlankLines(text);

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
  reduce::compactTables(candidate);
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
  if (counted.text != raw) {
    bool onlyEdgesDiffer = reduce::trimView(counted.text) == reduce::trimView(raw);
    if (onlyEdgesDiffer || (counted.tokens >= 0 ? counted.tokens : counter(counted.text)) > counter(raw)) {
      return ReductionResult{raw, {}, {}};
    }
  }
  result.markdown = std::move(counted.text);
  return result;
}

}  // namespace tarvela
