/*
 * Cuts a short window of text ending at the candidate, finds the last label in it, then scans the
 * gap up to the candidate for characters that break the link. Both tests answer false when the
 * window holds no label.
 */
#include "detect/label_tests.h"

#include <algorithm>

#include "core/regex.h"

namespace tarvela::detect {

bool shortLabelTest(std::u16string_view text, size_t position, const Regex& label) {
  size_t from = position > 60 ? position - 60 : 0;
  std::u16string_view window = text.substr(from, position - from);
  size_t lf = window.rfind(u'\n');
  if (lf != std::u16string_view::npos) window.remove_prefix(lf + 1);
  size_t lastEnd = std::u16string_view::npos;
  label.forEach(window, [&](const Regex::Match& m) {
    lastEnd = m.end;
    return true;
  });
  if (lastEnd == std::u16string_view::npos) return false;
  for (size_t i = lastEnd; i < window.size(); ++i) {
    if (window[i] >= '0' && window[i] <= '9') return false;
  }
  return true;
}

size_t lastCountingLabelEnd(std::u16string_view window, const Regex& label) {
  size_t lastEnd = std::u16string_view::npos;
  size_t pos = 0;
  while (pos <= window.size()) {
    auto m = label.search(window, pos);
    if (!m) break;
    // A skipped label still moves the search on, so an earlier label that counts stays the result.
    bool preceded = m->start > 0 && (window[m->start - 1] == '.' || window[m->start - 1] == u'@');
    if (!preceded) lastEnd = m->end;
    // An empty match advances by one, otherwise the loop would never end.
    pos = m->end > m->start ? m->end : m->end + 1;
  }
  return lastEnd;
}

bool labelOnLineTest(std::u16string_view text, size_t position, const Regex& label) {
  size_t from = position > 80 ? position - 80 : 0;
  std::u16string_view window = text.substr(from, position - from);
  size_t lastLf = window.rfind(u'\n');
  // With fewer than two line feeds the window is already within two lines and stays whole. The
  // lastLf > 0 test keeps lastLf - 1 from wrapping round.
  if (lastLf != std::u16string_view::npos && lastLf > 0) {
    size_t before = window.rfind(u'\n', lastLf - 1);
    if (before != std::u16string_view::npos) window.remove_prefix(before + 1);
  }
  size_t end = lastCountingLabelEnd(window, label);
  if (end == std::u16string_view::npos) return false;
  for (size_t i = end; i < window.size(); ++i) {
    char16_t c = window[i];
    if ((c >= '0' && c <= '9') || c == ';' || c == u'@' || c == u'\uFF20' || c == u'\u00A9') return false;
  }
  return true;
}

}  // namespace tarvela::detect
