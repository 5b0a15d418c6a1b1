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

  // The list of references that ends the new text, made now: the links are
  // views of the old text, which may be rewritten below.
  std::u16string references = u"\n\n";
  for (size_t k = 0; k < referenced.size(); ++k) {
    if (k > 0) references += u'\n';
    references += markers[referenced[k]];
    references += u": ";
    references.append(referenced[k]);
  }
  references += u'\n';

  struct Occurrence {
    size_t start;
    size_t end;
    std::u16string_view marker;
  };
  std::vector<Occurrence> replacedLinks;
  for (const Regex::Match& m : links) {
    auto it = markers.find(m.group(text, 0));
    if (it != markers.end()) replacedLinks.push_back({m.start, m.end, it->second});
  }

  // Both texts are counted in stretches between independent cuts, without
  // building the new one: a stretch away from the replaced links is the
  // same in both and counted once; a stretch holding links, and the end, are
  // built in their new form and counted apart.
  const std::u16string_view old(text);
  const size_t contentEnd = trimEndView(old).size();
  int64_t before = 0;
  int64_t after = 0;
  size_t newSize = 0;
  size_t done = 0;          // the old text before `done` is counted
  size_t changedFrom = 0;   // `changed` is the new form of old[changedFrom, done)
  std::u16string changed;
  bool open = false;        // `changed` is not counted yet
  auto countSame = [&](size_t to) {
    if (to <= done) return;
    const int64_t n = counter(old.substr(done, to - done));
    before += n;
    after += n;
    newSize += to - done;
    done = to;
  };
  auto countChanged = [&] {
    before += counter(old.substr(changedFrom, done - changedFrom));
    after += counter(changed);
    newSize += changed.size();
    open = false;
  };
  for (size_t k = 0; k < replacedLinks.size();) {
    countSame(independentCutBefore(old, replacedLinks[k].start, done));
    changedFrom = done;
    changed.clear();
    open = true;
    // Links with no cut between them form one stretch; one that reaches the
    // end of the content is completed with the end below.
    size_t to;
    for (;;) {
      changed.append(old.substr(done, replacedLinks[k].start - done));
      changed += replacedLinks[k].marker;
      done = replacedLinks[k].end;
      const size_t next = k + 1 < replacedLinks.size() ? replacedLinks[k + 1].start : contentEnd;
      to = independentCutAfter(old, done, next);
      ++k;
      if (k == replacedLinks.size() || to < next) break;
    }
    if (to < contentEnd) {
      changed.append(old.substr(done, to - done));
      done = to;
      countChanged();
    }
  }
  if (!open) {
    if (contentEnd > done) countSame(independentCutBefore(old, contentEnd - 1, done));
    changedFrom = done;
    changed.clear();
  }
  // The end: trailing white space goes and the references follow.
  changed.append(old.substr(done, contentEnd - done));
  changed += references;
  done = old.size();
  countChanged();

  // The new text, written over the old one: every marker is shorter than
  // its link, so the text only moves towards its start.
  auto rewrite = [&](std::u16string& t) {
    size_t w = 0;
    size_t r = 0;
    for (const Occurrence& o : replacedLinks) {
      std::char_traits<char16_t>::move(t.data() + w, t.data() + r, o.start - r);
      w += o.start - r;
      std::char_traits<char16_t>::copy(t.data() + w, o.marker.data(), o.marker.size());
      w += o.marker.size();
      r = o.end;
    }
    std::char_traits<char16_t>::move(t.data() + w, t.data() + r, contentEnd - r);
    t.resize(w + contentEnd - r);
    t += references;
  };
  if (newSize == text.size()) {
    std::u16string rewritten = text;
    rewrite(rewritten);
    if (rewritten == text) return {std::move(text), before};
  }
  if (after >= before) return {std::move(text), before};
  rewrite(text);
  return {std::move(text), after};
}

}  // namespace tarvela::reduce
