#include "reduce/markdown_compaction.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/utf.h"
#include "reduce/reduce_patterns.h"
#include "reduce/text_lines.h"
#include "reduce/token_index.h"

namespace tarvela::reduce {
namespace {

constexpr size_t kMinLinkLength = 20;

bool isSeparatorCell(std::u16string_view cell) {
  if (!cell.empty() && cell.front() == ':') cell.remove_prefix(1);
  if (!cell.empty() && cell.back() == ':') cell.remove_suffix(1);
  return !cell.empty() && cell.find_first_not_of(u'-') == std::u16string_view::npos;
}

void appendCompactRow(std::u16string& out, std::u16string_view line) {
  size_t first = line.find(u'|');
  size_t last = line.rfind(u'|');
  std::vector<std::u16string_view> cells;
  std::u16string_view inner = line.substr(first + 1, last - first - 1);
  for (size_t start = 0;;) {
    size_t bar = inner.find(u'|', start);
    cells.push_back(trimView(inner.substr(start, bar == std::u16string_view::npos ? bar : bar - start)));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  bool separator = true;
  for (std::u16string_view c : cells) separator = separator && isSeparatorCell(c);
  out += u'|';
  for (std::u16string_view c : cells) {
    if (separator) {
      if (c.front() == ':') out += u':';
      out += u'-';
      if (c.size() > 1 && c.back() == ':') out += u':';
    } else {
      out.append(c);
    }
    out += u'|';
  }
}

}  // namespace

void compactTables(std::u16string& text) {
  if (text.find(u'|') == std::u16string::npos) return;
  // A compacted row is never longer than the row, so lines are written back
  // in place at or before where they were read.
  std::u16string row;
  size_t w = 0;
  size_t start = 0;
  for (bool last = false; !last;) {
    size_t end = text.find(u'\n', start);
    last = end == std::u16string::npos;
    if (last) end = text.size();
    std::u16string_view line(text.data() + start, end - start);
    if (isTableRow(line)) {
      row.clear();
      appendCompactRow(row, line);
      std::copy(row.begin(), row.end(), text.begin() + static_cast<std::ptrdiff_t>(w));
      w += row.size();
    } else {
      std::char_traits<char16_t>::move(text.data() + w, line.data(), line.size());
      w += line.size();
    }
    if (!last) text[w++] = u'\n';
    start = end + 1;
  }
  text.resize(w);
}

CountedText linkReferences(std::u16string text, TokenCounter& counter) {
  if (referenceMarker().test(text)) return {std::move(text), -1};
  std::vector<Regex::Match> links = webLink().findAll(text);
  std::unordered_map<std::u16string_view, size_t> occurrences;
  std::vector<std::u16string_view> order;
  for (const Regex::Match& m : links) {
    std::u16string_view link = m.group(text, 0);
    if (occurrences[link]++ == 0) order.push_back(link);
  }
  std::unordered_map<std::u16string_view, std::u16string> markers;
  std::vector<std::u16string_view> referenced;
  for (std::u16string_view link : order) {
    if (occurrences[link] < 2 || link.size() < kMinLinkLength) continue;
    referenced.push_back(link);
    markers[link] = u"[L" + std::u16string(u16(std::to_string(referenced.size()))) + u"]";
  }
  if (referenced.empty()) return {std::move(text), -1};

  // The new text is made of slices of the old one between the replaced
  // links, so the index of the old text counts both.
  std::u16string replaced;
  replaced.reserve(text.size());
  std::vector<TokenIndex::CopiedSlice> slices;
  size_t copied = 0;
  auto copyUpTo = [&](size_t end) {
    slices.push_back({copied, end, replaced.size()});
    replaced.append(text, copied, end - copied);
  };
  for (const Regex::Match& m : links) {
    auto it = markers.find(m.group(text, 0));
    if (it == markers.end()) continue;
    copyUpTo(m.start);
    replaced += it->second;
    copied = m.end;
  }
  copyUpTo(text.size());
  replaced.resize(trimEndView(replaced).size());
  if (slices.back().at + (slices.back().to - slices.back().from) > replaced.size()) {
    slices.back().to = slices.back().from + (replaced.size() - std::min(replaced.size(), slices.back().at));
  }
  replaced += u"\n\n";
  for (size_t k = 0; k < referenced.size(); ++k) {
    if (k > 0) replaced += u'\n';
    replaced += markers[referenced[k]];
    replaced += u": ";
    replaced.append(referenced[k]);
  }
  replaced += u'\n';

  TokenIndex index(text, counter);
  const int64_t before = index.total();
  if (replaced == text) return {std::move(text), before};
  const int64_t after = index.countAssembled(replaced, slices);
  if (after < before) return {std::move(replaced), after};
  return {std::move(text), before};
}

}  // namespace tarvela::reduce
