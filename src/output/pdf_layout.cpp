/*
 * Expands tabs, splits the text at its line breaks and hands the lines one by one to a single
 * LineWrapper, which appends its output lines to a shared vector. Those lines are views into the
 * expanded text, so the caller must keep that string alive and unchanged while using them.
 */
#include "output/pdf_layout.h"

#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela {
namespace {

// Holds the current output line as the half-open range start_ to end_ of line_, empty when both
// are equal. White space that fits moves end_ and counts in units_, but inkEnd_ stays at the last
// word, which is where an emitted line stops.
class LineWrapper {
 public:
  LineWrapper(const std::vector<uint16_t>& advances, int unitsPerEm, std::vector<std::u16string_view>& out)
      : advances_(advances), unitsPerEm_(unitsPerEm), out_(out) {}

  void wrap(std::u16string_view line) {
    line_ = line;
    size_t at = 0;
    while (at < line.size() && unicode::isWhiteSpace(line[at])) ++at;
    if (at == line.size()) {  // empty or only white space
      out_.emplace_back();
      return;
    }
    start_ = end_ = inkEnd_ = 0;
    units_ = 0;
    for (size_t run = 0; run < line.size();) {
      const bool space = unicode::isWhiteSpace(line[run]);
      size_t next = run;
      uint64_t runUnits = 0;
      while (next < line.size() && unicode::isWhiteSpace(line[next]) == space) runUnits += advances_[line[next++]];
      add(run, next, runUnits, space);
      run = next;
    }
    // The last piece; empty only when trailing white space overflowed, and
    // then the line's text has already been emitted.
    if (inkEnd_ > start_) out_.push_back(line_.substr(start_, inkEnd_ - start_));
  }

 private:
  // With 1000 units per em, 46026 units fit, since 483.28 × 1000 / 10.5 is about 46026.7. Widths
  // are summed as integers, so no rounding error builds up along a line.
  bool fits(uint64_t units) const { return static_cast<double>(units) * kPdfFontSize / unitsPerEm_ <= kPdfTextWidth; }

  void add(size_t from, size_t to, uint64_t runUnits, bool space) {
    if (fits(units_ + runUnits)) {
      if (start_ == end_) start_ = from;
      end_ = to;
      units_ += runUnits;
      if (!space) inkEnd_ = to;
      return;
    }
    // When only indentation has been gathered, inkEnd_ still equals start_: nothing is emitted,
    // and the word starts without that indentation.
    if (inkEnd_ > start_) out_.push_back(line_.substr(start_, inkEnd_ - start_));
    if (space) {  // the run without its leading white space is nothing
      start_ = end_ = inkEnd_ = to;
      units_ = 0;
      return;
    }
    // A word wider than the text width: its longest prefixes that fit.
    while (!fits(runUnits)) {
      // With 1000 units per em, 200 characters of 500 units break into 92, 92 and 16, as 92 take
      // 46000 units and 93 would take 46500.
      size_t cut = from;
      uint64_t cutUnits = 0;
      while (true) {
        // A surrogate pair is measured and cut as one character, so no piece ends in the middle of
        // it.
        const int length = codePointAt(line_, cut).units;
        uint64_t more = 0;
        for (int i = 0; i < length; ++i) more += advances_[line_[cut + i]];
        // The test on cut accepts the first character whatever its width; without it the outer
        // loop could stop advancing.
        if (cut > from && !fits(cutUnits + more)) break;
        cut += length;
        cutUnits += more;
      }
      out_.push_back(line_.substr(from, cut - from));
      from = cut;
      runUnits -= cutUnits;
    }
    // The remainder becomes the current line, and later runs may still join it.
    start_ = from;
    end_ = inkEnd_ = to;
    units_ = runUnits;
  }

  const std::vector<uint16_t>& advances_;
  int unitsPerEm_;
  std::vector<std::u16string_view>& out_;
  std::u16string_view line_;
  size_t start_ = 0, end_ = 0, inkEnd_ = 0;  // the current output line, and the end of its last word
  uint64_t units_ = 0;                       // its width
};

}  // namespace

std::vector<std::u16string_view> layoutPdfLines(std::u16string_view plain, const std::vector<uint16_t>& advances,
                                                int unitsPerEm, std::u16string& expanded) {
  expanded.clear();
  expanded.reserve(plain.size());
  for (char16_t c : plain) {
    if (c == u'\t') {
      expanded.append(4, u' ');
    } else {
      expanded += c;
    }
  }
  std::vector<std::u16string_view> lines;
  LineWrapper wrapper(advances, unitsPerEm, lines);
  const std::u16string_view text = expanded;
  size_t from = 0;
  while (from < text.size()) {
    const size_t brk = text.find_first_of(u"\r\n", from);
    const size_t to = brk == std::u16string_view::npos ? text.size() : brk;
    wrapper.wrap(text.substr(from, to - from));
    from = to + 1;
    // Steps over the second half of "\r\n", which would otherwise give an extra empty line.
    if (brk != std::u16string_view::npos && text[brk] == u'\r' && from < text.size() && text[from] == u'\n') ++from;
  }
  return lines;
}

}  // namespace tarvela
