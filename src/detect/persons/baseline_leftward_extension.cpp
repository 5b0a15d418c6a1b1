/*
 * Widens a PERSONA span by at most one word to the left, working from the text rather than from
 * the stored value. Cheap checks on type and spacing come first, then the given-name test, and the
 * regex runs only on spans that pass both.
 */
#include "detect/persons/baseline_leftward_extension.h"

#include "core/regex.h"
#include "detect/persons/baseline_words.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

// True when some white-space-separated word of `value` is a given name not in capitals.
bool hasGivenName(std::u16string_view value, BaselineWords& words) {
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && isSpaceChar(value[i])) ++i;
    size_t j = i;
    while (j < value.size() && !isSpaceChar(value[j])) ++j;
    if (j > i) {
      const std::u16string_view w = value.substr(i, j - i);
      if (words.givenName(w) && !words.inCapitals(w)) return true;
    }
    i = j;
  }
  return false;
}

}  // namespace

SpanList baselineLeftwardExtension(std::u16string_view text, SpanList spans, BaselineWords& words) {
  static const Regex wordBefore(
      "(?:^|[^\\p{L}.])([\\p{Lu}][\\p{Ll}]+(?:['’][\\p{Lu}][\\p{Ll}]+)?|[\\p{Lu}]\\.) $");
  for (Span& s : spans) {
    if (s.type != "PERSONA" || s.start < 2 || text[s.start - 1] != u' ') continue;
    const std::u16string_view value = text.substr(s.start, s.end - s.start);
    if (hasGivenName(value, words)) continue;
    // The pattern is anchored at the window's end, so the word must touch the single space before
    // the span. An initial that follows a full stop, as in "J.R. Rossi", does not match.
    const std::u16string_view window = before(text, s.start, 30);
    auto m = wordBefore.search(window);
    if (!m) continue;
    const std::u16string_view w = m->group(window, 1);
    if (words.ordinary(w) || words.particle(w) ||
        isTitleRoleWord(w, false, false)) {
      continue;
    }
    // Converts the group's offset in the window into one in the text: with "Sig. Carlo " before a
    // span at 11, 11 - 11 + 5 gives 5.
    s.start = s.start - window.size() + m->groupStart(1);
    s.value = std::u16string(text.substr(s.start, s.end - s.start));
  }
  return spans;
}

}  // namespace tarvela::detect
