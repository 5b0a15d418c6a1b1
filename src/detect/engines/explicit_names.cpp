/*
 * Finds person names by what stands next to them: a label before the name, or a birth keyword
 * after it. Both entry points first collect cheap anchors, the marks ":" and "|" or the keywords,
 * and try the regular expressions only at positions from which a match could reach an anchor.
 * Names after labels go to the explicit list and the starts of compound labels to the context,
 * while names before a birth keyword go to the caller's output list.
 */
#include "detect/engines/explicit_names.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/candidate_search.h"
#include "detect/char_scan.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// The given-name part cut before its first word that is a non-name word and
// neither a given name nor a particle; trailing white space removed.
size_t cutGivenNames(ScratchContext& context, std::u16string_view text, size_t from, size_t to) {
  std::u16string_view part = text.substr(from, to - from);
  // When the very first word is cut, the result equals `from`, which the caller reads as "no given
  // name" and adds no span. Otherwise the words before the cut survive: "Mario Tribunale" becomes
  // "Mario" if the second word is on the institution list.
  for (const auto& [start, end] : tokenBounds(part)) {
    std::u16string_view word = part.substr(start, end - start);
    std::u16string lower = lowerWord(word);
    const bool nonName = contains(WordList::InstitutionWords, lower) || context.isQuotedWord(lower);
    if (nonName && !isGivenName(word) && !isParticle(word)) {
      size_t cut = from + start;
      while (cut > from && isSpaceChar(text[cut - 1])) --cut;
      return cut;
    }
  }
  return to;
}

}  // namespace

void explicitNameLabels(ScratchContext& context, SpanList& explicitSpans) {
  std::u16string_view text = context.text();
  if (text.find_first_of(u":|") == std::u16string_view::npos) return;
  static const Regex compoundLabel(
      "\\b(?:cognome[ \\t]{1,8}e[ \\t]{1,8}nome|surname[ \\t]{1,8}and[ \\t]{1,8}name)[ \\t]{0,8}[:|][ \\t]{0,8}",
      Regex::kIgnoreCase);
  // Given names must share one line, since the white space between them excludes line breaks. The
  // closing lookahead keeps a match from ending inside a word: in "Rossi, Mario Luca2" the last
  // word is dropped whole and "Mario" stays.
  static const Regex surnameComma(
      "(?:(?:de|di|del|della|van|von|der|la|da|dos|bin|al|el)\\s+)*(\\p{Lu}[\\p{L}'’-]*(?:\\s+(?:\\p{Lu}[\\p{L}'’-]*|"
      "de|di|del|della|van|von|der|la))*),\\s*(\\p{Lu}[\\p{L}'’-]*(?:(?:(?![\\r\\n])\\s)+\\p{Lu}[\\p{L}'’-]*)*)"
      "(?![\\p{L}\\p{N}'’-])");
  static const Regex nameLabel(
      "\\b(?:cliente|assistito|paziente|intestatario|nome|cognome e nome|name)[ \\t]{0,8}[:|][ \\t]{0,8}",
      Regex::kIgnoreCase);
  static const Regex spacedName(
      "^(?:\\p{Lu}(?:[ \\t]\\p{Ll}){1,30})(?:[ \\t]{1,4}\\p{Lu}(?:[ \\t]\\p{Ll}){1,30}){1,3}(?![\\p{L}\\p{M}])");
  // Both labels end with a word, up to 8 spaces or tabs and ":" or "|": the
  // matches are looked for from each such mark back to where they can begin.
  size_t compoundEnd = 0, nameEnd = 0;
  for (size_t mark = findEitherCodeUnit(text, 0, u':', u'|'); mark < text.size();
       mark = findEitherCodeUnit(text, mark + 1, u':', u'|')) {
    size_t e = mark;
    while (e > 0 && mark - e < 8 && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    // Thirteen letters cover the longest last word of a label, "intestatario" with 12. In a longer
    // word this stops midway, and the letter check on each start below rejects that position.
    size_t s = e;
    while (s > 0 && e - s < 13 && isAsciiLetter(text[s - 1])) --s;
    if (s == e) continue;
    // Where a label ending here may start: the word itself, or up to two words before it.
    size_t from = s;
    for (int words = 0; words < 2 && from > 0; ++words) {
      size_t p = from;
      while (p > 0 && from - p < 8 && (text[p - 1] == u' ' || text[p - 1] == u'\t')) --p;
      size_t q = p;
      while (q > 0 && p - q < 8 && isAsciiLetter(text[q - 1])) --q;
      if (q == p) break;
      from = q;
    }
    // Going left to right lets the longest label win: "cognome e nome:" matches at "cognome" and
    // sets `nameEnd`, so the later start at "nome" is skipped instead of adding the same span
    // twice.
    for (size_t start = from; start <= s; ++start) {
      if (start > 0 && isAsciiLetter(text[start - 1])) continue;
      if (start >= compoundEnd) {
        if (auto label = compoundLabel.matchAt(text, start); label && label->end > mark) {
          compoundEnd = label->end;
          // Recorded even when no name with a comma follows the label.
          context.addLabelStart(label->start);
          if (auto m = surnameComma.matchAt(text, label->end)) {
            const size_t givenStart = m->groupStart(2);
            const size_t end = cutGivenNames(context, text, givenStart, m->end);
            if (end > givenStart) explicitSpans.push_back(makeSpan("PERSONA", text, label->end, end));
          }
        }
      }
      if (start >= nameEnd) {
        if (auto label = nameLabel.matchAt(text, start); label && label->end > mark) {
          nameEnd = label->end;
          // The longest spaced name fits: a word takes up to 1 + 30 * 2 = 61 characters, four
          // words with gaps of 4 take 61 + 3 * 65 = 256, and the lookahead needs one more.
          std::u16string_view window = after(text, label->end, 260);
          if (auto m = spacedName.matchAt(window, 0)) {
            explicitSpans.push_back(makeSpan("PERSONA", text, label->end, label->end + m->end));
          }
        }
      }
    }
  }
  std::stable_sort(explicitSpans.begin(), explicitSpans.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });
}

void namesBeforeBirth(ScratchContext& context, SpanList& out) {
  std::u16string_view text = context.text();
  // Where "nat[oaie]" or "born" ends a word: a name can only begin within the 260 characters before one.
  std::vector<size_t> keywords;
  // Only the end of the keyword is checked here. A hit inside a word such as "signato" merely adds
  // a search window, because the expression below demands a space or tab before the keyword.
  auto boundaryAt = [&](size_t q) { return q >= text.size() || !isWordChar(text[q]); };
  for (size_t p = findEitherCodeUnit(text, 0, u'n', u'b'); p + 4 <= text.size();
       p = findEitherCodeUnit(text, p + 1, u'n', u'b')) {
    if (text[p] == u'n' && text[p + 1] == u'a' && text[p + 2] == u't' &&
        (text[p + 3] == u'o' || text[p + 3] == u'a' || text[p + 3] == u'i' || text[p + 3] == u'e') && boundaryAt(p + 4)) {
      keywords.push_back(p);
    } else if (text.substr(p, 4) == u"born" && boundaryAt(p + 4)) {
      keywords.push_back(p);
    }
  }
  if (keywords.empty()) return;
  // The 260-character reach covers the longest match: three words of 71 with gaps of 8 make 229,
  // then comma, spaces and "was" with its spaces add 1 + 8 + 11, giving 249.
  static const Regex re(
      "(?<![\\p{L}'’])([\\p{Lu}][\\p{L}'’]{1,70}(?:[ \\t]{1,8}[\\p{Lu}][\\p{L}'’]{1,70}){1,2}),?[ \\t]{1,8}"
      "(?:è[ \\t]{1,8}|was[ \\t]{1,8})?(?:nat[oaie]|born)\\b");
  // Where a match may begin: an upper-case letter within the 260 characters before a keyword.
  std::vector<size_t> starts;
  size_t scanned = 0;
  for (size_t k : keywords) {
    // Starting at `scanned` keeps the list ascending and free of duplicates when windows overlap:
    // for keywords at 300 and 400 the second window begins at 300, not 140.
    for (size_t p = std::max(scanned, k > 260 ? k - 260 : 0); p < k; ++p) {
      const char16_t c = text[p];
      if (c < 0x80 ? isAsciiUpper(c) : (!isLowSurrogate(c) && unicode::isUpper(codePointAt(text, p).value))) {
        starts.push_back(p);
      }
    }
    scanned = std::max(scanned, k);
  }
  auto next = [&](size_t pos) { return nextListed(starts, pos); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    size_t start = m.groupStart(1);
    const size_t end = m.groupEnd(1);
    std::u16string_view name = text.substr(start, end - start);
    // A sentence-opening "Tra" or "Fra" is matched as the first name word. The test for a space or
    // tab after it spares names that merely begin with those letters.
    if ((name.starts_with(u"Tra") || name.starts_with(u"Fra")) && name.size() > 3 &&
        (name[3] == u' ' || name[3] == u'\t')) {
      start += 3;
      while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    }
    if (start < end) out.push_back(makeSpan("PERSONA", text, start, end));
    return true;
  });
}

}  // namespace tarvela::detect
