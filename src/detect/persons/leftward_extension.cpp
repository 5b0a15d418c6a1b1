/*
 * Widens surname-only PERSONA spans by one word to the left, in a single pass that edits the spans
 * in place. A span goes through cheap checks first (type, explicit, character before it), then the
 * remembered given-name verdict, and only then the regex on the text before it and the word-list
 * vetoes.
 */
#include "detect/persons/leftward_extension.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/regex.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {

SpanList leftwardNameExtension(ScratchContext& context, SpanList spans, bool labelled) {
  std::u16string_view text = context.text();
  // The word must end in exactly one space at the span's start, and no letter, digit, full stop,
  // apostrophe or hyphen may touch its front, so the tail of a longer word is not taken.
  static const Regex wordBefore(
      "(?:^|[^\\p{L}\\p{N}.'’-])([\\p{Lu}][\\p{Ll}\\p{M}]+(?:['’-][\\p{Lu}][\\p{Ll}\\p{M}]+)*|[\\p{Lu}]\\.) $");
  std::unordered_map<std::u16string, bool> hasGiven;
  const SpanList& explicitSpans = context.explicitSpans();
  auto isExplicit = [&](const Span& s) {
    // The binary search needs the explicit spans sorted by start; the loop then compares the ends
    // of those that share it.
    auto it = std::lower_bound(explicitSpans.begin(), explicitSpans.end(), s.start,
                               [](const Span& e, size_t p) { return e.start < p; });
    for (; it != explicitSpans.end() && it->start == s.start; ++it) {
      if (it->end == s.end) return true;
    }
    return false;
  };
  for (Span& s : spans) {
    if (s.type != "PERSONA") continue;
    if (labelled && isExplicit(s)) continue;
    if (!afterLowerCase(text, s.start)) continue;
    std::u16string_view value = text.substr(s.start, s.end - s.start);
    std::u16string key(value);
    auto known = hasGiven.find(key);
    if (known == hasGiven.end()) {
      std::vector<std::u16string_view> words = whitespaceWords(value);
      // Only the presence of a given name matters, so a very long value may be sorted and stripped
      // of repeats to save lookups.
      if (words.size() > 32) {
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
      }
      bool given = false;
      for (std::u16string_view w : words) {
        if (isGivenName(w) && !isAllCapsWord(w)) {
          given = true;
          break;
        }
      }
      known = hasGiven.emplace(std::move(key), given).first;
    }
    if (known->second) continue;
    std::u16string_view window = before(text, s.start, 30);
    auto m = wordBefore.search(window);
    if (!m) continue;
    std::u16string_view word = m->group(window, 1);
    std::u16string lower = lowerWord(word);
    std::u16string_view bare = lower;
    // An initial such as "M." is looked up as "m".
    if (!bare.empty() && bare.back() == u'.') bare.remove_suffix(1);
    if (contains(WordList::InstitutionWords, bare) || context.isQuotedWord(bare)) continue;
    if (isParticle(word) || isTitleRoleWord(word, false, false)) continue;
    // The match offset counts from the window: with the span at 100, a window of 30 and "Mario "
    // filling its last six characters, the start becomes 100 - 30 + 24 = 94.
    s.start = s.start - window.size() + m->groupStart(1);
    s.value = std::u16string(text.substr(s.start, s.end - s.start));
  }
  return spans;
}

}  // namespace tarvela::detect
