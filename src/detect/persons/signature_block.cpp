/*
 * Turns labelled or titled names into PERSONA spans by walking the context's tokens once, from
 * left to right. A quick look at the text first decides whether the walk is needed. Each token
 * then goes through a chain of refusals as a possible start of a name; a survivor is extended word
 * by word, and the finished run is checked again before it is appended. The spans already in the
 * list are copied before the walk, so passes whose spans must be respected have to run earlier.
 */
#include "detect/persons/signature_block.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/regex.h"
#include "detect/categories.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

template <size_t N>
bool oneOf(std::u16string_view w, const std::array<std::u16string_view, N>& words) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// The plain character search comes first, so a text with a colon or bar never reaches the regex.
bool passMayRun(std::u16string_view text) {
  if (text.find_first_of(u":|") != std::u16string_view::npos) return true;
  static const Regex titled(std::u16string(titleRolePattern()) + u"[:|]?[ \\t]{1,8}");
  return titled.test(text);
}

bool onlyWhiteSpace(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return isSpaceChar(c); });
}

}  // namespace

// Words outside 2 to 9 units or with a non-ASCII character are refused first, so the narrowing to
// char loses nothing. The word is looked up as written, without folding case.
bool isCategoryCodeWord(std::u16string_view word) {
  if (word.size() < 2 || word.size() > 9) return false;
  std::string ascii;
  for (char16_t c : word) {
    if (c >= 0x80) return false;
    ascii += static_cast<char>(c);
  }
  return isCategory(ascii);
}

void signatureBlockPass(ScratchContext& context, SpanList& explicitSpans, const SpanList& rules) {
  std::u16string_view text = context.text();
  if (!passMayRun(text)) return;
  const auto& tokens = context.tokens();
  WordTable& words = context.words();

  // Explicit spans found before this pass, sorted, with the running maximum of their ends.
  std::vector<std::pair<size_t, size_t>> earlierRanges;
  for (const Span& s : explicitSpans) earlierRanges.emplace_back(s.start, s.end);
  std::sort(earlierRanges.begin(), earlierRanges.end());
  std::vector<size_t> maxEnds;
  for (size_t k = 0, m = 0; k < earlierRanges.size(); ++k) maxEnds.push_back(m = std::max(m, earlierRanges[k].second));
  // The running maximum is needed because ranges may nest. With [0,30) and [5,10), a query for
  // [12,20) lands after the second range, whose own end is 10, but the maximum there is 30, so the
  // token counts as inside. SIZE_MAX makes ranges that begin exactly at start count too.
  auto insideEarlier = [&](size_t start, size_t end) {
    auto it = std::upper_bound(earlierRanges.begin(), earlierRanges.end(), std::make_pair(start, SIZE_MAX));
    return it != earlierRanges.begin() && maxEnds[static_cast<size_t>(it - earlierRanges.begin()) - 1] >= end;
  };
  std::vector<size_t> ruleStarts;
  for (const Span& s : rules) ruleStarts.push_back(s.start);
  std::sort(ruleStarts.begin(), ruleStarts.end());
  auto ruleSpanStartsWithin = [&](size_t from, size_t to) {
    auto it = std::lower_bound(ruleStarts.begin(), ruleStarts.end(), from);
    return it != ruleStarts.end() && *it < to;
  };

  static const Regex courtesyVerb(
      "^[ \\t]+(?:chiedo|chiederò|scrivo|segnalo|ringrazio|invito|prego|saluto|informo|confermo|comunico)(?![\\p{L}\\p{M}])",
      Regex::kIgnoreCase);
  static const Regex tableSeparator("^[ \\t]*(?:\\|[ \\t]*)?:?-{3,}");
  static const Regex partyRole("(?:ricorrente|resistente|convenuto|convenuta|attore|attrice)\\s+$", Regex::kIgnoreCase);
  static const Regex codiceFiscale("^codice fiscale", Regex::kIgnoreCase);
  static const Regex titledBefore(std::u16string(titleRolePattern()) + u"[ \\t]{0,8}[:|]?[ \\t]{1,8}$");
  static const Regex association(
      "\\b(?:associazion[ei]|ente|consorzi[oa]|union[ei]?|nations?|organizations?|organisations?|solicitor)\\b",
      Regex::kIgnoreCase);
  static constexpr std::array<std::u16string_view, 12> kBodies = {
      u"associazione", u"ente",      u"consorzio", u"comune",      u"agenzia",  u"ministero",
      u"tribunale",    u"consiglio", u"università", u"istituto", u"azienda", u"fondazione"};
  static constexpr std::array<std::u16string_view, 6> kFormHeads = {u"grado",    u"nome",  u"cognome",
                                                                     u"residenza", u"quota", u"data"};

  size_t ownEnd = 0;  // end of the last span this pass emitted
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& tok = tokens[i];
    const uint32_t w = tok.word;
    if (tok.start < ownEnd || insideEarlier(tok.start, tok.end)) continue;
    if (context.isLabelStart(tok.start) || !words.upperStart(w)) continue;
    if (!personalLabelTest(context, tok.start)) continue;

    std::u16string_view word = context.tokenText(tok);
    std::u16string_view lower = words.lower(w);
    // Here the article is a pronoun opening a sentence ("Le chiedo"), not the start of a surname
    // such as "La Rosa".
    if ((word == u"Le" || word == u"La" || word == u"Lo") && courtesyVerb.test(after(text, tok.end, 30))) continue;
    if (oneOf(lower, kFormHeads)) {
      const size_t lineEnd = context.lineEnd(tok.start);
      if (lineEnd < text.size() && tableSeparator.test(after(text, lineEnd + 1, 200))) continue;
    }
    if (oneOf(lower, kBodies) && partyRole.test(before(text, tok.start, 40))) continue;
    // An initial cannot open a span: in "M. Rossi" the M is passed over, and Rossi must satisfy
    // the label test by itself.
    if (tok.length() == 1 && tok.end < text.size() && text[tok.end] == u'.') continue;
    if (words.titleWordAsWritten(w)) continue;
    if (lower == u"procuratore" || lower == u"procuratrice" || lower == u"ufficiale") continue;
    if (context.digitTouches(i)) continue;
    if (codiceFiscale.test(after(text, tok.start, 14))) continue;
    // A word followed by a colon is the next label of a form ("Nome: Cognome: …"), not a name.
    if (followedByColon(text, tok.end)) continue;
    // Here the code labels a value, not a person. In "CF" at offset 0 followed by a rule span at
    // 3, the span start lies in [2,10), so the token is skipped.
    if (isCategoryCodeWord(word) && ruleSpanStartsWithin(tok.end, tok.end + 8)) continue;

    // Extend over the name's following words.
    size_t last = i;
    while (last + 1 < tokens.size()) {
      const size_t k = last + 1;
      const Token& next = tokens[k];
      const uint32_t wk = next.word;
      if (!onlyWhiteSpace(text.substr(tokens[last].end, next.start - tokens[last].end))) break;
      if (!lineContinuation(context, last, k)) break;
      const bool particle = words.particle(wk);
      if (!(words.upperStart(wk) || particle || words.arabicPrefix(wk))) break;
      // After a particle a title word is kept, since it can be the rest of a surname, as Giudice
      // is in "Del Giudice".
      if (!words.particle(tokens[last].word) && words.titleWordAsWritten(wk)) break;
      if (next.end < text.size() && isAsciiDigit(text[next.end])) break;
      if (institutionPhrase(context, k)) break;
      if (words.birthWord(wk)) break;
      if (followedByColon(text, next.end)) break;
      if (isCategoryCodeWord(context.tokenText(next))) break;
      bool lineBreak = false;
      for (size_t p = tokens[last].end; p < next.start && !lineBreak; ++p) lineBreak = isLineBreak(text[p]);
      // Across a line break, a word listed as no name ends the run unless something speaks for it:
      // it is also a given name, it is or follows a particle, or a signing verb comes within 40
      // characters.
      if (lineBreak && context.nonName(wk) && !words.givenName(wk) && !particle && !words.particle(tokens[last].word) &&
          !signingVerbAfter(text, next.end, 40, false)) {
        break;
      }
      // A lower-case particle is taken only if the token after it can carry the name on, so "Mario
      // Rossi di fronte" stops at Rossi.
      if (particle && !words.upperStart(wk)) {
        const bool nextOk = k + 1 < tokens.size() &&
                            (words.upperStart(tokens[k + 1].word) || words.particle(tokens[k + 1].word));
        if (!nextOk) break;
      }
      last = k;
    }

    // A particle standing alone is too weak to be a name unless a title comes directly before it.
    const bool emit = last > i || !words.particle(w) || titledBefore.test(before(text, tok.start, 120));
    if (!emit) continue;
    const size_t end = tokens[last].end;
    // Checked on the whole run, because the organisation word may come after the first token.
    // Since i is left unchanged, the later words are still tried as starts.
    if (partyRole.test(before(text, tok.start, 40)) && association.test(text.substr(tok.start, end - tok.start))) {
      continue;
    }
    explicitSpans.push_back(makeSpan("PERSONA", text, tok.start, end));
    ownEnd = end;
    i = last;
  }
}

}  // namespace tarvela::detect
