/*
 * Finds names written with initials and appends them as person spans. nextInitial proposes places
 * where a capital stands before a full stop, the pattern confirms the whole name, and the callback
 * then judges the words after the initials and may move the start back over given names. The end
 * of the span is the end of the pattern's match. The context supplies the text, its tokens and the
 * word classes.
 */
#include "detect/persons/initials.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/candidate_search.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool upperAt(std::u16string_view text, size_t i) {
  char16_t c = text[i];
  if (c < 0x80) return isAsciiUpper(c);
  return unicode::isUpper(codePointAt(text, i).value);
}

// Where a match may begin: a capital followed by "." and not preceded by a
// letter, number or full stop (checked by the pattern itself).
size_t nextInitial(std::u16string_view text, size_t pos) {
  // Starting at pos + 1 keeps dot - 1 from running below zero. Stepping back over a surrogate pair
  // can still land before pos, which the p >= pos test refuses.
  for (size_t dot = text.find(u'.', pos + 1); dot != std::u16string_view::npos; dot = text.find(u'.', dot + 1)) {
    size_t p = dot - 1;
    if (isLowSurrogate(text[p]) && p > 0 && isHighSurrogate(text[p - 1])) --p;
    if (p >= pos && upperAt(text, p)) return p;
  }
  return kNoCandidate;
}

}  // namespace

void initialsRule(ScratchContext& context, SpanList& out) {
  std::u16string_view text = context.text();
  if (text.find(u'.') == std::u16string_view::npos) return;
  static const Regex re(
      "(?<![\\p{L}\\p{N}.])(?:\\p{Lu}\\.[ \\t]{0,8}){0,2}\\p{Lu}\\.[ \\t]{1,8}(?:\\p{Lu}[\\p{L}\\p{M}'’-]+|de|del|"
      "della|van|von)(?:[ \\t]{1,8}(?:\\p{Lu}[\\p{L}\\p{M}'’-]+|de|del|della|van|von|der)){0,3}"
      "(?![\\p{L}\\p{M}\\p{N}'’-])");
  WordTable& words = context.words();
  auto next = [&](size_t pos) { return nextInitial(text, pos); };
  forEachCandidateMatch(text, re, next, [&](const Regex::Match& m) {
    // The words after the initials.
    size_t p = m.start;
    while (true) {
      size_t q = p;
      // Each turn drops one initial and its blanks: in "G. B. Vico" p goes 0, 3, 6 and stops
      // because "i", not a full stop, follows "V".
      if (q + 1 < m.end && text[q + 1] == u'.') {
        q += 2;
      } else if (q + 2 < m.end && isHighSurrogate(text[q]) && text[q + 2] == u'.') {
        q += 3;
      } else {
        break;
      }
      while (q < m.end && (text[q] == u' ' || text[q] == u'\t')) ++q;
      p = q;
    }
    bool some = false, blocked = false;
    while (p < m.end) {
      size_t e = p;
      while (e < m.end && text[e] != u' ' && text[e] != u'\t') ++e;
      std::u16string_view word = text.substr(p, e - p);
      const bool particle = isParticle(word);
      // A lower-case particle neither carries nor blocks a name; a capitalised one ("De") carries
      // it but is not checked against the institution words. One blocking word discards the whole
      // match.
      if (!particle || upperAt(text, p)) {
        some = true;
        std::u16string lower = lowerWord(word);
        if (!particle && (contains(WordList::InstitutionWords, lower) || context.isQuotedWord(lower))) blocked = true;
      }
      p = e;
      while (p < m.end && (text[p] == u' ' || text[p] == u'\t')) ++p;
    }
    if (!some || blocked) return true;

    // One or two given names just before the initials join the name.
    size_t start = m.start;
    size_t k = start;
    size_t taken = 0;
    while (taken < 2) {
      // Only plain spaces may part given names from the initials, and the limit of 80 counts back
      // from the match. In "Anna M. Bianchi" the match starts at 5, the token ending at 4 is
      // "Anna", and the start becomes 0.
      size_t s = k;
      while (s > 0 && text[s - 1] == u' ' && k - s < 80) --s;
      if (s == k || m.start - s > 80) break;
      size_t t = context.tokenEndingAt(s);
      if (t == ScratchContext::npos) break;
      const Token& tok = context.tokens()[t];
      if (m.start - tok.start > 80) break;
      if (!words.capitalised(tok.word) || !words.givenName(tok.word) || context.nonName(tok.word)) break;
      k = tok.start;
      ++taken;
    }
    if (taken > 0) start = k;
    out.push_back(makeSpan("PERSONA", text, start, m.end));
    return true;
  });
}

}  // namespace tarvela::detect
