/*
 * Decides whether the heading that governs a candidate holds a given label. test() picks the
 * layout from the candidate's own line, in the order table, delimited row, list; walkUp then
 * climbs over lines of the same layout, and the heading it leads to is searched for the label.
 * Line feeds, delimiter offsets and finished walks are cached, so the characters of the text must
 * stay unchanged while the object is in use.
 */
#include "detect/header_test.h"

#include <algorithm>
#include <vector>

#include "core/regex.h"
#include "detect/text_chars.h"
#include "core/unicode.h"

namespace tarvela::detect {
namespace {

constexpr size_t npos = static_cast<size_t>(-1);
constexpr int kTable = 0, kDelimited = 1, kList = 2;

const Regex& listItem() {
  // The code group is 11 to 41 characters long, separators included. A space, dot or hyphen counts
  // only when a letter or digit follows, so the group cannot end in one or hold two in a row.
  static const Regex re(
      "^[ \\t]*(?:[-*•][ \\t]+|\\d{1,3}[.)][ \\t]+)?([A-Za-z0-9](?:[A-Za-z0-9]|[ .\\-](?=[A-Za-z0-9])){10,40})"
      "[ \\t]*[.;,]?[ \\t]*$");
  return re;
}

bool startsWithPipe(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() && line[i] == '|';
}

bool isBlank(std::u16string_view line) {
  for (char16_t c : line) {
    if (!isSpaceChar(c)) return false;
  }
  return true;
}

constexpr char16_t kFieldDelimiters[3] = {u';', u'\t', u','};

// Unescaped pipes of a text (not preceded by a backslash).
std::vector<size_t> pipesOf(std::u16string_view line) {
  std::vector<size_t> at;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '|' && (i == 0 || line[i - 1] != '\\')) at.push_back(i);
  }
  return at;
}

size_t delimiterIndex(char16_t d) { return d == u';' ? 0 : d == u'\t' ? 1 : 2; }

// Number of offsets below `offset` in a sorted list.
size_t countBelow(const std::vector<size_t>& sorted, size_t offset) {
  return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), offset) - sorted.begin());
}

std::u16string_view trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpaceChar(s[b])) ++b;
  while (e > b && isSpaceChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

// A position on a line feed belongs to the line which that feed ends. lineAbove relies on this:
// the position just before a line's start is the previous line's feed.
HeaderTest::Line HeaderTest::lineAt(size_t position) {
  if (!indexed_) {
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '\n') lineFeeds_.push_back(i);
    }
    indexed_ = true;
  }
  // The first line feed at or after the position ends the line; the one before starts it.
  auto it = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), position);
  size_t end = it == lineFeeds_.end() ? text_.size() : *it;
  size_t start = it == lineFeeds_.begin() ? 0 : *std::prev(it) + 1;
  if (end > start && text_[end - 1] == '\r') --end;
  return {start, end};
}

bool HeaderTest::lineAbove(const Line& line, Line& above) {
  if (line.start == 0) return false;
  above = lineAt(line.start - 1);
  return true;
}

// Offsets are relative to the line start. A returned reference stays valid while other lines are
// added, because unordered_map does not move its elements on a rehash; test() holds one across
// walkUp.
const HeaderTest::Delimiters& HeaderTest::delimitersOf(const Line& line) {
  auto [it, inserted] = delimiters_.try_emplace(line.start);
  if (inserted) {
    const std::u16string_view s = text_.substr(line.start, line.end - line.start);
    it->second.pipes = pipesOf(s);
    for (size_t i = 0; i < s.size(); ++i) {
      for (size_t k = 0; k < 3; ++k) {
        if (s[i] == kFieldDelimiters[k]) it->second.fields[k].push_back(i);
      }
    }
  }
  return it->second;
}

bool HeaderTest::matches(const Line& line, int kind, char16_t delimiter, size_t count) {
  std::u16string_view s = text_.substr(line.start, line.end - line.start);
  if (kind == kTable) return startsWithPipe(s);
  if (kind == kDelimited) return delimitersOf(line).fields[delimiterIndex(delimiter)].size() == count;
  return isBlank(s) || listItem().matchAt(s, 0).has_value();
}

size_t HeaderTest::walkUp(const Line& line, int kind, char16_t delimiter, size_t count) {
  // The walk passes over member lines (table rows, rows with the same number of
  // delimiters, list items and blank lines). For each member line it records
  // the topmost member of its run and the first non-member line above the run.
  auto keyOf = [&](size_t start) { return std::make_tuple(start, kind, delimiter, count); };
  auto found = walks_.find(keyOf(line.start));
  if (found == walks_.end()) {
    std::vector<size_t> visited;
    Line current = line;
    Walk walk{npos, npos};
    while (true) {
      // The starting line is recorded as a member without being tested, so callers must pass a
      // line that already has the layout.
      visited.push_back(current.start);
      Line above;
      if (!lineAbove(current, above)) {
        walk = {current.start, npos};
        break;
      }
      // A line above with a stored walk belongs to the same run, so its answer holds for this line
      // too and the climb stops early.
      if (auto it = walks_.find(keyOf(above.start)); it != walks_.end()) {
        walk = it->second;
        break;
      }
      if (!matches(above, kind, delimiter, count)) {
        walk = {current.start, above.start};
        break;
      }
      current = above;
    }
    // Each line passed gets the answer, so a table of 1,000 rows is climbed once, not once per
    // row.
    for (size_t start : visited) walks_[keyOf(start)] = walk;
    found = walks_.find(keyOf(line.start));
  }
  const Walk& walk = found->second;
  if (kind == kList) return walk.heading;
  // When the run's top is the line itself, there is no row above it to serve as a header.
  return walk.top == line.start ? npos : walk.top;
}

bool HeaderTest::test(size_t position, const Regex& headerLabel) {
  if (position > text_.size()) return false;
  Line line = lineAt(position);
  std::u16string_view s = text_.substr(line.start, line.end - line.start);
  size_t offset = position - line.start;

  if (startsWithPipe(s)) {
    // In "| a | X |" the pipes are at 0, 4 and 8. X at offset 6 has two of them before it, which
    // puts it in column 1, counted from 0.
    const size_t before = countBelow(delimitersOf(line).pipes, offset);
    if (before == 0) return false;
    size_t column = before - 1;
    size_t top = walkUp(line, kTable, 0, 0);
    if (top == npos) return false;
    Line header = lineAt(top);
    std::u16string_view row = trimmed(text_.substr(header.start, header.end - header.start));
    if (!row.empty() && row.front() == '|') row.remove_prefix(1);
    if (!row.empty() && row.back() == '|') row.remove_suffix(1);
    // Without its outer pipes, the header "| N | CF |" becomes " N | CF " with one cut at 3, so
    // column 1 runs from 4 to the end and gives " CF ".
    std::vector<size_t> cuts = pipesOf(row);
    size_t from = column == 0 ? 0 : (column - 1 < cuts.size() ? cuts[column - 1] + 1 : npos);
    if (from == npos) return false;  // a missing cell is empty: no label can match
    size_t to = column < cuts.size() ? cuts[column] : row.size();
    return headerLabel.search(row.substr(from, to - from)).has_value();
  }

  // The first delimiter found in the line, tried in the order ";", tab, ",", is the only one used:
  // its turn ends in a return or in the break.
  for (char16_t d : kFieldDelimiters) {
    const std::vector<size_t>& fields = delimitersOf(line).fields[delimiterIndex(d)];
    const size_t k = fields.size();
    if (k == 0) continue;
    size_t top = walkUp(line, kDelimited, d, k);
    if (top == npos) break;  // no header line: go on to lists
    // The header line has as many delimiters as this one: field `index` of
    // the row lies under field `index` of the header.
    const size_t index = countBelow(fields, offset);
    Line header = lineAt(top);
    std::u16string_view h = text_.substr(header.start, header.end - header.start);
    const std::vector<size_t>& headerFields = delimitersOf(header).fields[delimiterIndex(d)];
    const size_t from = index == 0 ? 0 : headerFields[index - 1] + 1;
    const size_t to = index < headerFields.size() ? headerFields[index] : h.size();
    return headerLabel.search(h.substr(from, to - from)).has_value();
  }

  auto item = listItem().matchAt(s, 0);
  // The position must be the first character of the code, not of its bullet or number: in a line
  // starting with "- " that is offset 2.
  if (!item || item->groupStart(1) != offset) return false;
  size_t heading = walkUp(line, kList, 0, 0);
  if (heading == npos) return false;
  Line h = lineAt(heading);
  if (h.end - h.start > 120) return false;
  return headerLabel.search(text_.substr(h.start, h.end - h.start)).has_value();
}

}  // namespace tarvela::detect
