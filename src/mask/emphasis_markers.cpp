#include "mask/emphasis_markers.h"

#include <algorithm>

#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela::mask {
namespace {

struct Marker {
  size_t start;
  size_t length;
};

bool isAsciiAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isSpaceAt(std::u16string_view text, size_t pos) {
  return unicode::isWhiteSpace(codePointAt(text, pos).value);
}

// The code point ending just before `pos` is white space.
bool isSpaceBefore(std::u16string_view text, size_t pos) {
  size_t start = pos - 1;
  if (start > 0 && isLowSurrogate(text[start]) && isHighSurrogate(text[start - 1])) --start;
  return unicode::isWhiteSpace(codePointAt(text, start).value);
}

// Every "**" (left to right, not overlapping) and every lone "_" that opens
// or closes emphasis, but not both; in text order.
std::vector<Marker> findMarkers(std::u16string_view text) {
  std::vector<Marker> markers;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'*' && i + 1 < text.size() && text[i + 1] == u'*') {
      markers.push_back({i, 2});
      ++i;
    } else if (text[i] == u'_') {
      const bool lone = (i == 0 || text[i - 1] != u'_') && (i + 1 >= text.size() || text[i + 1] != u'_');
      if (!lone) continue;
      const bool opening = (i == 0 || !isAsciiAlnum(text[i - 1])) && i + 1 < text.size() && !isSpaceAt(text, i + 1);
      const bool closing = i > 0 && !isSpaceBefore(text, i) && (i + 1 >= text.size() || !isAsciiAlnum(text[i + 1]));
      if (opening != closing) markers.push_back({i, 1});
    }
  }
  return markers;
}

}  // namespace

MarkerFreeText removeEmphasisInsideSpans(std::u16string_view text, const detect::SpanList& spans) {
  MarkerFreeText out;
  out.spans = spans;
  out.written.reserve(spans.size());
  for (const detect::Span& s : spans) out.written.push_back(s.value);
  if (text.find_first_of(u"*_") == std::u16string_view::npos) {
    out.text.assign(text);
    return out;
  }

  // Keep the markers that lie wholly inside a span (both lists are in text
  // order). A span made of nothing but marker characters keeps them: removing
  // them would leave nothing to replace.
  auto onlyMarkers = [](std::u16string_view value) {
    return value.find_first_not_of(u"*_") == std::u16string_view::npos;
  };
  std::vector<Marker> inside;
  size_t k = 0;
  for (const Marker& m : findMarkers(text)) {
    while (k < spans.size() && spans[k].end <= m.start) ++k;
    if (k < spans.size() && spans[k].start <= m.start && m.start + m.length <= spans[k].end &&
        !onlyMarkers(spans[k].value)) {
      inside.push_back(m);
    }
  }
  if (inside.empty()) {
    out.text.assign(text);
    return out;
  }

  out.text.reserve(text.size());
  size_t pos = 0;
  for (const Marker& m : inside) {
    out.text.append(text.substr(pos, m.start - pos));
    pos = m.start + m.length;
  }
  out.text.append(text.substr(pos));

  // Each offset moves left by the length of the removed markers before it.
  size_t next = 0;
  size_t removed = 0;
  for (detect::Span& s : out.spans) {
    while (next < inside.size() && inside[next].start < s.start) removed += inside[next++].length;
    s.start -= removed;
    while (next < inside.size() && inside[next].start < s.end) removed += inside[next++].length;
    s.end -= removed;
  }
  detect::resliceValues(out.spans, out.text);
  return out;
}

}  // namespace tarvela::mask
