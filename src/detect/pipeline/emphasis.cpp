/*
 * Drops the emphasis markers, runs the quote step on what is left and carries its spans back to
 * the marked-up text. A position table filled during the stripping gives the input offset of each
 * remaining character. Mapped spans are widened over stars, then underscores, then merged and
 * their values cut again from the input.
 */
#include "detect/pipeline/emphasis.h"

#include <algorithm>

#include "core/unicode.h"
#include "detect/text_chars.h"
#include "core/utf.h"
#include "detect/merge.h"
#include "detect/pipeline/quote_step.h"

namespace tarvela::detect {
namespace {

struct Marker {
  size_t start, end;
  char kind;  // '*' or '_'
};

// With before set, pos is the offset just after the character, so a surrogate pair is stepped back
// over as a whole.
bool isLetterOrNumber(std::u16string_view text, size_t pos, bool before) {
  if (before) {
    size_t b = pos - 1;
    if (b > 0 && isLowSurrogate(text[b]) && isHighSurrogate(text[b - 1])) --b;
    pos = b;
  }
  char32_t cp = codePointAt(text, pos).value;
  return unicode::isLetter(cp) || unicode::isNumber(cp);
}

std::vector<Marker> findMarkers(std::u16string_view text) {
  std::vector<Marker> markers;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      markers.push_back({i, i + 2, '*'});
      ++i;
    } else if (c == '_') {
      bool hasBefore = i > 0, hasAfter = i + 1 < text.size();
      if ((hasBefore && text[i - 1] == '_') || (hasAfter && text[i + 1] == '_')) continue;
      // The first flag means the underscore can open emphasis, the second that it can close it. In
      // "snake_case" the letters on both sides make both false, so it stays in the text.
      bool a = (!hasBefore || !isLetterOrNumber(text, i, true)) && hasAfter && !isSpaceChar(text[i + 1]);
      bool b = hasBefore && !isSpaceChar(text[i - 1]) && (!hasAfter || !isLetterOrNumber(text, i + 1, false));
      if (a != b) markers.push_back({i, i + 1, '_'});
    }
  }
  return markers;
}

// Widens a span over the markers of one kind that pair around its edges.
void widen(Span& s, const std::vector<Marker>& markers) {
  // Markers pair by index, even ones opening and odd ones closing, so an odd count leaves the
  // pairing unknown.
  if (markers.empty() || markers.size() % 2 != 0) return;
  auto beginsBefore = [&](size_t pos) {
    return static_cast<long>(std::lower_bound(markers.begin(), markers.end(), pos,
                                              [](const Marker& m, size_t p) { return m.start < p; }) -
                             markers.begin());
  };
  long r = beginsBefore(s.start);
  long a = beginsBefore(s.end) - 1;
  if (a >= 0 && markers[static_cast<size_t>(a)].end > s.end) --a;
  // No marker lies inside the span. In "Mario **Rossi**" the span 0 to 13 gives r = 0 and a = 0,
  // an opening marker, so the closing one at 13 moves the end to 15.
  if (a < r) return;
  if (r % 2 == 1 && markers[static_cast<size_t>(r - 1)].end == s.start) s.start = markers[static_cast<size_t>(r - 1)].start;
  if (a % 2 == 0 && static_cast<size_t>(a + 1) < markers.size() && markers[static_cast<size_t>(a + 1)].start == s.end) {
    s.end = markers[static_cast<size_t>(a + 1)].end;
  }
}

}  // namespace

SpanList emphasisStep(std::u16string_view text, const RecognitionOptions& options) {
  std::vector<Marker> markers = findMarkers(text);
  if (markers.empty()) return quoteStep(text, options);
  std::u16string stripped;
  std::vector<size_t> position;  // input position of each stripped character
  stripped.reserve(text.size());
  position.reserve(text.size());
  size_t next = 0;
  for (size_t i = 0; i < text.size();) {
    if (next < markers.size() && markers[next].start == i) {
      i = markers[next++].end;
      continue;
    }
    stripped += text[i];
    position.push_back(i);
    ++i;
  }
  SpanList spans = quoteStep(stripped, options);
  std::vector<Marker> stars, underscores;
  for (const Marker& m : markers) (m.kind == '*' ? stars : underscores).push_back(m);
  for (Span& s : spans) {
    s.start = position[s.start];
    // Mapping the last character rather than the one after it keeps a following marker out and the
    // index within the table.
    s.end = position[s.end - 1] + 1;
    widen(s, stars);
    widen(s, underscores);
  }
  SpanList merged = unionMerge(std::move(spans));
  resliceValues(merged, text);
  return merged;
}

}  // namespace tarvela::detect
