/*
 * Answers yes-or-no questions about the text just before or after an offset, or between two
 * neighbouring tokens. The costlier tests run in two stages: a look at the last letters or marks
 * rules out most positions, and only then does a regex decide. Such a pre-check may let too much
 * through but must not reject what its regex would match, so the two have to be changed together.
 * Personal-label verdicts are kept in the context by offset; the other answers are worked out anew
 * on each call.
 */
#include "detect/persons/name_context.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/addresses/street_types.h"
#include "detect/engines/scratch_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

std::u16string tr() { return std::u16string(titleRolePattern()); }

bool isTabOrSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// The ASCII letters that end `s`, lower-cased: the last 16 of them at most.
class LastLetters {
 public:
  // Copies at most 16 letters, so the cost stays fixed however long the word is.
  explicit LastLetters(std::u16string_view s) {
    size_t k = s.size();
    while (k > 0 && isAsciiLetter(s[k - 1]) && s.size() - k < 16) --k;
    // Setting bit 0x20 lower-cases a character only because the loop above let nothing but ASCII
    // letters through.
    for (size_t i = k; i < s.size(); ++i) buffer_[size_++] = static_cast<char16_t>(s[i] | 0x20);
    // Stays false when the 16-letter cap cut a longer word, so a truncated tail is not taken for a
    // whole word.
    whole_ = k == 0 || !isAsciiLetter(s[k - 1]);
  }
  // Points into this object's own buffer, so the view must not outlive the object; a temporary is
  // fine within one expression.
  std::u16string_view view() const { return {buffer_, size_}; }
  // The letters are a whole ASCII word (no ASCII letter before them).
  bool whole() const { return whole_; }

 private:
  char16_t buffer_[16] = {};
  size_t size_ = 0;
  bool whole_ = true;
};

// True when `w` ends with one of `endings`.
template <size_t N>
bool endsWithOneOf(std::u16string_view w, const std::array<std::u16string_view, N>& endings) {
  return std::any_of(endings.begin(), endings.end(), [&](std::u16string_view e) { return w.ends_with(e); });
}

// True when `w` is one of the sorted `words`.
template <size_t N>
bool inSorted(std::u16string_view w, const std::array<std::u16string_view, N>& words) {
  // The arrays must stay in ascending code-unit order; an entry out of place would be missed
  // without any error.
  return std::binary_search(words.begin(), words.end(), w);
}

// Cheap necessary condition for "the title and role pattern ends `s`". The
// pattern has no boundary before it, so a word that merely ends with a title
// counts; the endings that follow a full stop ("Sig.ra", "Avv.to",
// "Dott.ssa", "Sig.na") must stand right after one.
bool mayEndWithTitle(std::u16string_view s) {
  if (s.empty()) return false;
  if (s.back() == u'.') {
    // "Sig.", "Avv.", "Dott.", "Dr.", "Prof.", "Ing.", "Arch.", "Geom.", "Rag.", "P.M.", "C.T.U.".
    static constexpr std::array<std::u16string_view, 11> kDotted = {u"arch", u"avv",  u"dott", u"dr",  u"geom", u"ing",
                                                                    u"m",    u"prof", u"rag",  u"sig", u"u"};
    // The final stop is dropped before the letters are read, so "P.M." is judged by "m" and
    // "C.T.U." by "u".
    return endsWithOneOf(LastLetters(s.substr(0, s.size() - 1)).view(), kDotted);
  }
  LastLetters last(s);
  const std::u16string_view w = last.view();
  // For "Sig.ra" the letters are "ra" and the character before them is the stop. The size test
  // comes first because the index would wrap below zero when the letters fill all of `s`.
  if (w.size() < s.size() && s[s.size() - w.size() - 1] == u'.' &&
      (w == u"ra" || w == u"na" || w == u"ssa" || w == u"to")) {
    return true;
  }
  static constexpr std::array<std::u16string_view, 40> kEnds = {
      u"attore",     u"attrice",    u"avvocata",    u"avvocato",     u"cancelliere",  u"cliente",      u"condomina",
      u"condomino",  u"conduttore", u"conduttrice", u"coniuge",      u"consigliere",  u"convenuta",    u"convenuto",
      u"ctu",        u"dottor",     u"dottore",     u"dottoressa",   u"erede",        u"giudice",      u"imputata",
      u"imputato",   u"indagata",   u"indagato",    u"locatore",     u"locatrice",    u"magistrato",   u"notaio",
      u"perito",     u"presidente", u"resistente",  u"ricorrente",   u"signor",       u"signora",      u"signorina",
      u"sottoscritta", u"sottoscritti", u"sottoscritto", u"testimone", u"sig"};
  return endsWithOneOf(w, kEnds);
}

// Returns the length of `s` up to `k` without its trailing blanks. With `allWhiteSpace` false a
// line break ends the trimming, so the caller stays on the same line.
size_t trimEndSpaces(std::u16string_view s, size_t k, bool allWhiteSpace) {
  while (k > 0 && (allWhiteSpace ? isSpaceChar(s[k - 1]) : isTabOrSpace(s[k - 1]))) --k;
  return k;
}

// Pre-check for rolePhraseRegex: the last word, or a closing colon, must be one that a phrase can
// end with.
bool mayEndWithRolePhrase(std::u16string_view window) {
  size_t k = trimEndSpaces(window, window.size(), true);
  if (k == 0) return false;
  if (window[k - 1] == u':') return true;
  // Must stay sorted for inSorted. A phrase added to rolePhraseRegex needs its last word here too,
  // or it would be turned down before the regex is tried.
  static constexpr std::array<std::u16string_view, 28> kEnds = {
      u"a",      u"al",        u"alla",   u"come",   u"contro",    u"da",    u"dal",  u"dalla",     u"de",
      u"del",    u"della",     u"di",     u"dil",    u"figlia",    u"figlio", u"giudiziario", u"l", u"la",
      u"marito", u"moglie",    u"rappresentante", u"sedicente", u"sindacale", u"tempore", u"teste", u"testimone",
      u"to",     u"unico"};
  // Each alternative opens with "\\b": its last word is a whole ASCII word.
  LastLetters last(window.substr(0, k));
  return last.whole() && inSorted(last.view(), kEnds);
}

// Compiled once, on the first call that gets past the pre-check.
const Regex& rolePhraseRegex() {
  static const Regex re(
      "\\b(legale rappresentante(?: pro tempore)?|amministratore unico|rappresentante sindacale|funzionario "
      "giudiziario|qualificat[oa]si come|nei confronti d[ie]|per delega a|sedicente|in persona d[ie]l?|in favore "
      "d[ie]|a favore d[ie]|promoss[oa] da|teste|testimone|intestat[oa] a|contro|riferimento commerciale:|"
      "referente:|dichiarante:|da:|a:|cc:|f\\.to|personalmente al(?:la)?|condott[oa] da(?:l|lla)?|di proprietà "
      "(?:de)?l(?:la)?|mio marito|mia moglie|mio figlio|mia figlia)\\s*$",
      Regex::kIgnoreCase);
  return re;
}

}  // namespace

bool titleBefore(std::u16string_view text, size_t pos, size_t window) {
  static const Regex re(tr() + u"\\s*$");
  std::u16string_view w = before(text, pos, window);
  // All white space is trimmed, line breaks included, because the regex accepts "\\s*" after the
  // title; trimming less would lose a title that ends the line above.
  if (!mayEndWithTitle(w.substr(0, trimEndSpaces(w, w.size(), true)))) return false;
  return re.test(w);
}

bool rolePhraseBefore(std::u16string_view text, size_t pos) {
  std::u16string_view w = before(text, pos, 40);
  return mayEndWithRolePhrase(w) && rolePhraseRegex().test(w);
}

bool personalLabelTest(ScratchContext& context, size_t offset) {
  std::u16string_view text = context.text();
  if (offset == 0 || offset > text.size()) return false;
  const char16_t c = text[offset - 1];
  // Both patterns end in a space, tab, colon or bar, so another character here settles the answer
  // at once.
  if (c != u' ' && c != u'\t' && c != u':' && c != u'|') return false;
  static const Regex titled(u"(?:^|[^\\p{L}])" + tr() + u"[ \\t]{0,8}[:|]?[ \\t]{1,8}$", Regex::kIgnoreCase);
  static const Regex labelled(
      "\\b(?:responsabile|referente|addetto|consulente|accettazione|anagrafica)(?:[ \\t]{1,8}[\\p{L}'’]+){0,5}"
      "[ \\t]{0,8}:[ \\t]{0,8}$|\\b(?:nome|socio|testimone|paziente|applicant|tenant|guardian|ward|assistit[oa]|"
      "intestatari[oa]|amministratric[ei]|amministrator[ei])[ \\t]{0,8}[:|][ \\t]{0,8}$",
      Regex::kIgnoreCase);
  std::u16string_view b = before(text, offset, 120);
  // Cheap necessary conditions first: a title's last word or full stop before
  // the spaces, or a ":" or "|" at most 8 spaces or tabs back.
  bool mayTitle = false, mayLabel = false;
  {
    size_t k = trimEndSpaces(b, b.size(), false);
    // In "Nome:  " the trimmed length ends just after the colon and two blanks remain, within the
    // limit of 8.
    mayLabel = k > 0 && b.size() - k <= 8 && (b[k - 1] == u':' || b[k - 1] == u'|');
    // The title pattern requires at least one blank at its end, so a colon directly before the
    // offset can only close a label.
    if (isTabOrSpace(c)) {
      // Steps over one separator and the blanks before it: "Ricorrente : " trims to 12 characters,
      // then to 10, which leaves "Ricorrente" for the title check.
      if (k > 0 && (b[k - 1] == u':' || b[k - 1] == u'|')) k = trimEndSpaces(b, k - 1, false);
      mayTitle = mayEndWithTitle(b.substr(0, k));
    }
  }
  if (!mayTitle && !mayLabel) return false;
  // A negative value means not yet known. The lookup follows the cheap checks, so offsets they
  // reject take no room in the cache.
  int cached = context.cachedLabel(offset);
  if (cached >= 0) return cached == 1;
  const bool verdict = (mayTitle && titled.test(b)) || (mayLabel && labelled.test(b));
  context.rememberLabel(offset, verdict);
  return verdict;
}

// With no break the answer is yes, with two or more it is no. For a single break the tests below
// run in order and the first that applies decides, so moving one changes results.
bool lineContinuation(ScratchContext& context, size_t t, size_t n) {
  std::u16string_view text = context.text();
  const auto& tokens = context.tokens();
  const Token& a = tokens[t];
  const Token& b = tokens[n];
  // Line breaks between them ("\r\n" counts as one).
  size_t breaks = 0;
  // The `i > a.end` guard keeps the look-back for "\r" inside the gap between the tokens.
  for (size_t i = a.end; i < b.start; ++i) {
    if (isLineBreak(text[i]) && !(text[i] == u'\n' && i > a.end && text[i - 1] == u'\r')) ++breaks;
  }
  if (breaks == 0) return true;
  // A name never runs on across an empty line (a new paragraph, a heading above it).
  if (breaks > 1) return false;

  WordTable& words = context.words();
  // The same word on both lines reads as two entries of a list, not as one name; a given name is
  // exempt.
  if (words.lower(a.word) == words.lower(b.word) && !words.givenName(b.word)) return false;
  // An article and a role on the next line, as in "il giudice ", open a new phrase rather than
  // continue the name.
  static const Regex articleBeforeRole(u"^[ \\t]+(?:" + tr() + u"|segretari[oa])(?:[ \\t]|[.:])", Regex::kIgnoreCase);
  std::u16string_view nl = words.lower(b.word);
  std::u16string_view after90 = after(text, b.end, 90);
  if ((nl == u"il" || nl == u"la" || nl == u"lo" || nl == u"gli" || nl == u"le") && articleBeforeRole.test(after90)) {
    return false;
  }
  // A next line that opens with a street type is an address.
  if (streetTypeAt(after(text, b.start, 40), 0)) return false;
  // A particle on either side of the break, or a signing verb after the next word, joins the lines
  // before the label and line-stop tests get a say.
  if (words.particle(a.word) || words.particle(b.word)) return true;
  if (signingVerbAfter(text, b.end, 90)) return true;
  // Shapes that make the next word a label: up to four lower-case words, an optional short
  // parenthesis, then ":" or an arrow. For "Indirizzo di residenza:" the tested text is " di
  // residenza:", which matches.
  static const Regex labelNext(
      "^\\.\\p{Lu}|^\\.[ \\t]+[+\\d]|^(?:[ \\t]+\\p{Ll}[\\p{L}'’-]*){0,4}(?:[ \\t]+\\([A-Za-z]{1,8}\\))?[ \\t]*[:→]");
  if (labelNext.test(after90)) return false;
  if (words.lineStop(b.word)) return false;
  return !context.nonName(b.word) || words.givenName(b.word);
}

bool adjacentTokens(ScratchContext& context, size_t t, size_t n) {
  std::u16string_view text = context.text();
  const auto& tokens = context.tokens();
  // Only `n` is checked, so callers may pass one past the last token, but `t` must be a valid
  // index.
  if (n >= tokens.size()) return false;
  const size_t from = tokens[t].end, to = tokens[n].start;
  // An apostrophe counts only when it is the whole gap; with a blank beside it the loop below
  // refuses it.
  if (to - from == 1 && (text[from] == u'\'' || text[from] == u'\u2019')) return lineContinuation(context, t, n);
  for (size_t i = from; i < to; ++i) {
    if (!isSpaceChar(text[i])) return false;
  }
  return lineContinuation(context, t, n);
}

bool sentenceStart(std::u16string_view text, size_t offset) {
  std::u16string_view w = before(text, offset, 12);
  // Up to offset 12 the window reaches back to the start of the text, so blanks and Markdown marks
  // alone mean nothing precedes the word. At offset 0 the window is empty and the test holds as
  // well.
  if (offset <= 12) {
    bool only = std::all_of(w.begin(), w.end(), [](char16_t c) {
      return isSpaceChar(c) || c == u'#' || c == u'>' || c == u'*' || c == u'_' || c == u'-';
    });
    if (only) return true;
  }
  // A sentence mark, an optional closing quote or parenthesis, spaces or tabs.
  size_t k = trimEndSpaces(w, w.size(), false);
  if (k > 0) {
    size_t m = k;
    // One closing mark is stepped over, so in "disse.» " the full stop before the quote is the
    // character tested.
    if (w[m - 1] == u'"' || w[m - 1] == u'\u00BB' || w[m - 1] == u'\u201D' || w[m - 1] == u')') --m;
    if (m > 0) {
      char16_t c = w[m - 1];
      if (c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':') return true;
    }
  }
  // A line break, then only white space and Markdown marks.
  for (size_t i = w.size(); i > 0; --i) {
    // Walking back over "\n## " passes the space and both "#" before it meets the line break; any
    // other character ends the search.
    char16_t c = w[i - 1];
    if (c == u'\n' || c == u'\r') return true;
    if (!(isSpaceChar(c) || c == u'#' || c == u'>' || c == u'*' || c == u'_' || c == u'-')) return false;
  }
  return false;
}

bool sentenceStartCommonWord(ScratchContext& context, size_t w, size_t restFirst, size_t restLast) {
  WordTable& words = context.words();
  const Token& token = context.tokens()[w];
  // Table lookups come first, then the text around the word, and the search for another occurrence
  // last.
  if (!words.ordinary(token.word) || words.institution(token.word)) return false;
  if (words.allCaps(token.word) || words.givenName(token.word)) return false;
  std::u16string_view text = context.text();
  if (!sentenceStart(text, token.start)) return false;
  // The stop in "Avv. " looks like a sentence end to sentenceStart, so a word after a title has to
  // be ruled out separately.
  if (titleBefore(text, token.start, 25)) return false;
  return context.occursElsewhere(restFirst, restLast);
}

bool institutionPhrase(ScratchContext& context, size_t k) {
  const auto& tokens = context.tokens();
  if (k + 1 >= tokens.size()) return false;
  std::u16string_view w = context.tokenText(tokens[k]);
  if (!(w == u"del" || w == u"della" || w == u"dello" || w == u"dei" || w == u"degli" || w == u"delle" ||
        w == u"of")) {
    return false;
  }
  // Sorted by code unit, which puts "university" before "università" because "y" is lower than
  // "à".
  static constexpr std::array<std::u16string_view, 14> kHeads = {
      u"consiglio", u"corte",    u"council", u"court",     u"dipartimento", u"foro",       u"office",
      u"ordine",    u"ospedale", u"procura", u"studio",    u"tribunale",    u"university", u"università"};
  return inSorted(context.words().lower(tokens[k + 1].word), kHeads);
}

bool afterLowerCase(std::u16string_view text, size_t offset) {
  if (offset < 2 || offset > text.size() || text[offset - 1] != u' ') return false;
  char16_t c = text[offset - 2];
  if (c == u'.') return true;
  // ASCII is settled without a Unicode lookup; only other characters need decoding below.
  if (c < 0x80) return isAsciiLower(c);
  size_t i = offset - 2;
  // Steps back to the first half of a surrogate pair so that the whole character is decoded.
  if (isLowSurrogate(c) && i > 0 && isHighSurrogate(text[i - 1])) --i;
  CodePoint cp = codePointAt(text, i);
  // A combining mark counts because an accented letter may be written as a base letter plus a
  // mark.
  return unicode::isLower(cp.value) || unicode::isMark(cp.value);
}

bool vatWordInContext(std::u16string_view text, size_t start, size_t end) {
  static const Regex numberAfter("^[ \\t]{0,8}(?::|\\d|P\\.|IT[ \\t]{0,8}\\d)", Regex::kIgnoreCase);
  static const Regex prefixBefore("\\bP\\.[ \\t]{0,8}$", Regex::kIgnoreCase);
  // The 10 characters looked at before the word are just enough for "P." and the 8 blanks the
  // pattern allows.
  return numberAfter.test(after(text, end, 40)) || prefixBefore.test(before(text, start, 10));
}

bool followedByColon(std::u16string_view text, size_t end) {
  for (size_t i = end; i < text.size() && i < end + 10; ++i) {
    if (text[i] == u':') return true;
    if (!isTabOrSpace(text[i])) return false;
  }
  return false;
}

bool signingVerbAfter(std::u16string_view text, size_t pos, size_t window, bool withSottoscrive) {
  static const Regex verb("^[ \\t]+(?:firma|conferma|dichiara|sottoscrive)\\b", Regex::kIgnoreCase);
  static const Regex verbShort("^[ \\t]+(?:firma|conferma|dichiara)\\b", Regex::kIgnoreCase);
  std::u16string_view w = after(text, pos, window);
  // Most positions fail here without a regex. The empty test must come first, since `pos` may be
  // at the end of the text.
  if (w.empty() || !isTabOrSpace(w[0])) return false;
  return (withSottoscrive ? verb : verbShort).test(w);
}

bool contactOrCodeLine(std::u16string_view line) {
  if (line.find(u'@') != std::u16string_view::npos) return true;
  static constexpr std::string_view kShape = "LLLLLLDDLDDLDDDL";
  // Adding to `p` rather than subtracting from the line size keeps lines shorter than 16
  // characters from wrapping. The shape may sit anywhere, even inside a longer run of letters and
  // digits.
  for (size_t p = 0; p + kShape.size() <= line.size(); ++p) {
    size_t k = 0;
    while (k < kShape.size() && (kShape[k] == 'L' ? isAsciiLetter(line[p + k]) : isAsciiDigit(line[p + k]))) ++k;
    if (k == kShape.size()) return true;
  }
  return false;
}

bool placeOpening(std::u16string_view w) {
  // Case matters: "San" opens a place, "SAN" and "san" do not.
  if (w == u"San" || w == u"Santa" || w == u"Sesto" || w == u"Borgo" || w == u"Monte" || w == u"Villa") return true;
  return w.starts_with(u"Sant'") || w.starts_with(u"Sant\u2019") || w.starts_with(u"Castel");
}

}  // namespace tarvela::detect
