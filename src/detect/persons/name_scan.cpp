/*
 * Walks the tokens from left to right, grows runs of name-like words and appends those it believes
 * in as PERSONA spans. For each token, visit filters it, grow fixes the run's extent and counts
 * its kinds of words, and decide weighs the signs for a name against the vetoes, then returns the
 * token to go on from. The signs look at short windows around the run and are computed once per
 * run, when first asked for. Given a list of existing spans, the walk keeps only all-capitals runs
 * that contain the start of a known person. Slash pairs are found before the walk, so the appended
 * spans as a whole need not be in text order.
 */
#include "detect/persons/name_scan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool isTabOrSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// True for an empty gap too, so two tokens that touch count as close.
bool onlyWhiteSpace(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return isSpaceChar(c); });
}

// Unlike onlyWhiteSpace, refuses an empty gap and a line break.
bool onlyTabsOrSpaces(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return isTabOrSpace(c); });
}

// Length of `s` without trailing white space, 0 when it is blank; callers must check for 0 before
// they read the character at k - 1.
size_t lastNonSpace(std::u16string_view s) {
  size_t k = s.size();
  while (k > 0 && isSpaceChar(s[k - 1])) --k;
  return k;
}

// Holds the state of one scan. It keeps references to the context's tokens and word table and to
// the output list, so all of them must outlive it.
class Scan {
 public:
  // A non-null `existing` selects the second mode even when the list is empty. Its starts are
  // copied here and the list is not read again.
  Scan(ScratchContext& context, SpanList& out, const SpanList* existing)
      : c_(context), text_(context.text()), tokens_(context.tokens()), words_(context.words()), out_(out),
        second_(existing != nullptr) {
    if (existing) {
      for (const Span& s : *existing) {
        if (s.type == "PERSONA") personStarts_.push_back(s.start);
      }
      // startsPersonSpan searches these by bisection, so they must be sorted.
      std::sort(personStarts_.begin(), personStarts_.end());
    }
  }

  // The loop ends because visit returns an index greater than the one it was given; a new return
  // path must keep to that.
  void run() {
    slashPairs();
    size_t i = 0;
    while (i < tokens_.size()) i = visit(i);
  }

 private:
  // Run [first, last] of token indices and its lazily computed signals.
  struct Run {
    size_t first = 0, last = 0;
    bool trailing = false;     // ended on a capitalised particle after a single word
    bool particleStart = false;
    // `h` counts given names not in capitals, `r` the words that are neither particles nor such
    // given names. With Mario a given name and Rossi not, "Mario Rossi" has h = 1 and r = 1, while
    // "MARIO ROSSI" has h = 0, r = 2 and plain = 1.
    size_t words = 0, h = 0, r = 0, nonParticles = 0, plain = 0;  // plain: neither given name nor particle
    bool allCapsOrParticles = true, anyGiven = false, shortWord = false, orgWord = false, ordinaryWord = false;
    bool hasDeiDegliDelle = false, hyphenGiven = false;
    size_t start = 0, end = 0;
    // A bit in `known` says the signal was computed, the same bit in `value` holds its answer.
    uint64_t known = 0, value = 0;
  };

  // Each signal owns one bit, and a new one needs an unused number below 64, or it would return
  // another signal's answer. Answers are not refreshed, so signals may be asked only once grow has
  // set the run's final bounds.
  template <class F>
  bool lazy(Run& run, int bit, F compute) {
    const uint64_t mask = uint64_t{1} << bit;
    if (!(run.known & mask)) {
      run.known |= mask;
      if (compute()) run.value |= mask;
    }
    return (run.value & mask) != 0;
  }

  // In patterns tested on this window "$" is the run's start; on the window after the run "^" is
  // its end.
  std::u16string_view b40(const Run& run) const { return before(text_, run.start, 40); }
  std::u16string_view a30(const Run& run) const { return after(text_, run.end, 30); }

  bool title(Run& run) { return lazy(run, 0, [&] { return titleBefore(text_, run.start, 40); }); }
  bool rolePhrase(Run& run) { return lazy(run, 1, [&] { return rolePhraseBefore(text_, run.start); }); }
  bool multiLine(Run& run) {
    return lazy(run, 2, [&] {
      for (size_t k = run.start; k < run.end; ++k) {
        if (isLineBreak(text_[k])) return true;
      }
      return false;
    });
  }
  // Personal details right after the run, such as ", nato a", "(C.F." or a telephone number in
  // parentheses.
  bool detailsFollow(Run& run) {
    return lazy(run, 3, [&] {
      static const Regex details(
          "^\\s*(?:,\\s*)?(?:\\(\\s*)?(nat[oa]|C\\.?\\s?F\\.?|codice fiscale|residente|domiciliat[oa]|in qualità)",
          Regex::kIgnoreCase);
      // The number needs at least seven characters after the optional prefix, and its closing
      // parenthesis must fall within the 30-character window.
      static const Regex phone("^\\s*\\(\\s*(\\+|00)?\\d[\\d\\s.-]{6,}\\)");
      std::u16string_view a = a30(run);
      return details.test(a) || phone.test(a);
    });
  }
  // A bar on both sides is not enough: the line must also hold an "@" or a tax-code shape, so
  // cells of other tables do not count.
  bool tableCell(Run& run) {
    return lazy(run, 4, [&] {
      std::u16string_view b = b40(run);
      size_t k = lastNonSpace(b);
      if (k == 0 || b[k - 1] != u'|') return false;
      std::u16string_view a = a30(run);
      size_t j = 0;
      while (j < a.size() && isSpaceChar(a[j])) ++j;
      if (j >= a.size() || a[j] != u'|') return false;
      return lineFlag(run.start);
    });
  }
  bool emailFollows(Run& run) {
    return lazy(run, 5, [&] {
      static const Regex re("^\\s*<[^>\\s]+@[^>\\s]+>");
      return re.test(a30(run));
    });
  }
  bool listItem(Run& run) {
    return lazy(run, 6, [&] {
      static const Regex bullet("(^|\\n)\\s*[-–•*]\\s*$");
      static const Regex paren("^\\s*\\(");
      std::u16string_view b = b40(run);
      size_t k = lastNonSpace(b);
      if (k == 0) return false;
      char16_t m = b[k - 1];
      // Looks at the mark before running either regex; bullet then makes sure the mark opens its
      // line and is not a dash inside a sentence.
      if (m != u'-' && m != u'\u2013' && m != u'\u2022' && m != u'*') return false;
      return paren.test(a30(run)) && bullet.test(b);
    });
  }
  // A signature: the run is followed by a line end or "<" and preceded by a closing formula or a
  // date, as in "12/03/2024" with the name on the next line.
  bool closing(Run& run) {
    return lazy(run, 7, [&] {
      static const Regex afterRe("^\\s*($|\\n|<)");
      static const Regex beforeRe(
          "(grazie|saluti|in fede|firma[^\\n]{0,30}:|f\\.to|\\d{1,2}[./-]\\d{1,2}[./-]\\d{2,4})[,.:]?\\s*\\n?\\s*$",
          Regex::kIgnoreCase);
      // Words for a town or birthplace earlier on the same line turn the sign off, since what
      // follows is then likely a place.
      static const Regex placeLine("(comune|nascita|luogo|citt[aà])[^\\n]*$", Regex::kIgnoreCase);
      if (!afterRe.test(a30(run))) return false;
      std::u16string_view b = b40(run);
      return beforeRe.test(b) && !placeLine.test(b);
    });
  }
  bool place(Run& run) {
    return lazy(run, 8, [&] {
      static const Regex natoA("\\bnat[oa] a\\s*$", Regex::kIgnoreCase);
      return placeOpening(c_.tokenText(tokens_[run.first])) || natoA.test(b40(run));
    });
  }
  bool sentenceStartRun(Run& run) {
    return lazy(run, 9, [&] {
      static const Regex re("(^|[.!?]\\s+|\\n\\s*)$");
      return re.test(b40(run));
    });
  }
  // "ROSSI Mario": the first word is in capitals and the last is not. The three-character minimum
  // keeps short capitals such as "DE" from passing as the surname.
  bool capsSurnameFirst(Run& run) {
    if (run.words < 2 || run.words > 4) return false;
    uint32_t first = tokens_[run.first].word, last = tokens_[run.last].word;
    return words_.allCaps(first) && tokens_[run.first].length() >= 3 && words_.capitalised(last) &&
           !words_.allCaps(last);
  }
  // "MARIO ROSSI" needs a given name and also a word that is neither given name nor particle, so
  // capitals made up of given names alone do not pass.
  bool capsName(const Run& run) const {
    return run.words >= 2 && run.words <= 4 && run.allCapsOrParticles && run.anyGiven && run.plain > 0;
  }
  bool label(Run& run) {
    return lazy(run, 10, [&] {
      static const Regex re(
          "\\b(?:richiamare|firma|account holder:|beneficiary:|patient:|candidate:|witness:|destinatari[oa]:|"
          "referenti:|socio:|nome:|procuratore|procuratrice|interviene|autorizzare|curriculum di)[ \\t]{0,8}:?"
          "[ \\t]{0,8}$",
          Regex::kIgnoreCase);
      return re.test(b40(run));
    });
  }
  // The run is followed on the same line by "and" or "e" and a given name, as in "Rossi e Anna".
  bool pair(Run& run) {
    return lazy(run, 11, [&] {
      const size_t a = run.last + 1, b = run.last + 2;
      if (b >= tokens_.size()) return false;
      std::u16string_view conj = c_.tokenText(tokens_[a]);
      if (conj != u"and" && conj != u"e") return false;
      return onlyTabsOrSpaces(text_.substr(run.end, tokens_[a].start - run.end)) &&
             onlyTabsOrSpaces(text_.substr(tokens_[a].end, tokens_[b].start - tokens_[a].end)) &&
             words_.givenName(tokens_[b].word);
    });
  }
  bool delegates(Run& run) {
    return lazy(run, 12, [&] {
      static const Regex re(
          "^[ \\t]+and[ \\t]+\\p{Lu}[\\p{L}'’-]+[ \\t]+\\p{Lu}[\\p{L}'’-]+[ \\t]+as[ \\t]+delegates\\b");
      // Two more names have to fit before "as delegates", hence 120 characters instead of the
      // usual 30.
      return re.test(after(text_, run.end, 120));
    });
  }
  bool appointment(Run& run) {
    return lazy(run, 13, [&] {
      static const Regex re("\\b(?:ricorso di|appoints)[ \\t]+$", Regex::kIgnoreCase);
      if (!re.test(b40(run))) return false;
      // The words before the run are not enough by themselves; a hyphenated given name, a pair or
      // the delegates phrase must back them up.
      return run.hyphenGiven || pair(run) || delegates(run);
    });
  }
  bool institutionAfter(Run& run) {
    // institutionPhrase checks the index itself, so a run that ends at the last token is fine.
    return lazy(run, 14, [&] { return run.words >= 2 && institutionPhrase(c_, run.last + 1); });
  }
  bool verbFollows(Run& run) {
    return lazy(run, 15, [&] {
      static const Regex re("^[ \\t]{0,8},?[ \\t]{1,8}(?:ritira|sottoscrivono|sottoscrive|dichiara|conferma|firma)\\b",
                            Regex::kIgnoreCase);
      return re.test(a30(run));
    });
  }
  bool party(Run& run) {
    return lazy(run, 16, [&] {
      static const Regex beforeRe("\\b(?:presenti|parte|incontra|segnalato|delegates|assistito|cliente)[ \\t:|]{1,8}$",
                                  Regex::kIgnoreCase);
      static const Regex afterRe(
          "^[ \\t]{0,8}(?:\\((?:attore|attrice|convenut[oa])\\)|come[ \\t]{1,8}testimone\\b|as[ \\t]{1,8}delegates\\b)",
          Regex::kIgnoreCase);
      static const Regex movements("^[ \\t]{1,8}[—–-][ \\t]{1,8}riepilogo[ \\t]{1,8}movimenti\\b", Regex::kIgnoreCase);
      std::u16string_view a = a30(run);
      return beforeRe.test(b40(run)) || afterRe.test(a) || movements.test(a);
    });
  }
  bool coordinated(Run& run) {
    return lazy(run, 17, [&] {
      // SIZE_MAX means no name has been emitted yet. The second test keeps the subtraction below
      // from wrapping.
      if (lastFoundEnd_ == SIZE_MAX || lastFoundEnd_ > run.start) return false;
      std::u16string_view between = text_.substr(lastFoundEnd_, run.start - lastFoundEnd_);
      static const Regex re("^(?:[ \\t]+(?:e|and)[ \\t]+|[ \\t]*,[ \\t]*)$");
      // The new run must follow the last emitted name after just "e", "and" or a comma, so one
      // accepted name can carry the next ones of a list.
      return between.size() <= 16 && re.test(between);
    });
  }
  bool companyFormFollows(Run& run) {
    return lazy(run, 18, [&] {
      static const Regex re(
          "^\\s*(S\\.?\\s?r\\.?\\s?l|S\\.?\\s?p\\.?\\s?A|S\\.?\\s?n\\.?\\s?c|S\\.?\\s?a\\.?\\s?s|Soc\\.|&\\s?C\\.|Srl|Spa|"
          "Società|Group|Holding|Assicurazioni|Mutua)");
      return re.test(a30(run));
    });
  }
  // Remembered twice: here for the run, and in the context by offset, so a run that is grown again
  // from the same token costs little.
  bool personalLabel(Run& run) { return lazy(run, 19, [&] { return personalLabelTest(c_, run.start); }); }
  bool blankAfter(Run& run) {
    return lazy(run, 20, [&] {
      static const Regex re("^\\s*(?:$|\\n)");
      return re.test(a30(run));
    });
  }
  bool productBefore(Run& run) {
    return lazy(run, 21, [&] {
      static const Regex product("\\b(?:prodotto|software|product|licenza del prodotto)[ \\t:]+$", Regex::kIgnoreCase);
      // "Responsabile software: " introduces a person although it ends like a product label.
      static const Regex role("\\b(?:responsabile|referente|addetto|consulente)[ \\t]{1,8}software[ \\t:]+$",
                              Regex::kIgnoreCase);
      std::u16string_view b = b40(run);
      return product.test(b) && !role.test(b);
    });
  }
  bool partyRoleBefore(Run& run) {
    return lazy(run, 22, [&] {
      static const Regex re("(?:ricorrente|resistente|convenuto|convenuta|attore|attrice)\\s+$", Regex::kIgnoreCase);
      return re.test(b40(run));
    });
  }

  // Verdict for the whole line around `pos`, computed once per line: -1 is unknown, 0 no, 1 yes.
  // This spares rows with several cells a repeated search.
  bool lineFlag(size_t pos) {
    const size_t line = c_.lineNumber(pos);
    if (line >= lineFlags_.size()) lineFlags_.resize(line + 1, -1);
    if (lineFlags_[line] < 0) {
      const size_t from = c_.lineStart(pos), to = c_.lineEnd(pos);
      std::u16string_view s = text_.substr(from, to - from);
      lineFlags_[line] = contactOrCodeLine(s) ? 1 : 0;
    }
    return lineFlags_[line] == 1;
  }

  void emit(size_t start, size_t end) {
    out_.push_back(makeSpan("PERSONA", text_, start, end));
    // Read by coordinated for the runs that come later.
    lastFoundEnd_ = end;
  }

  // "Rossi / Bianchi" after a dash or colon and before a dash.
  void slashPairs() {
    static const Regex re(
        "(?<=[-–—:]\\s)([\\p{Lu}][\\p{L}'’-]+)\\s\\/\\s([\\p{Lu}][\\p{L}'’-]+)(?=\\s[-–—])");
    // End of the last accepted pair; a candidate that begins before it is skipped, so pairs do not
    // overlap.
    size_t lastEnd = 0;
    for (size_t slash = text_.find(u'/'); slash != std::u16string_view::npos; slash = text_.find(u'/', slash + 1)) {
      // Less than three characters before the slash cannot hold a two-letter name and its space.
      // The checks also keep both neighbour reads inside the text.
      if (slash < 3 || slash + 2 >= text_.size() || !isSpaceChar(text_[slash - 1]) || !isSpaceChar(text_[slash + 1])) {
        continue;
      }
      // Walks back from the space before the slash over letters, apostrophes and hyphens to find
      // where the first name begins, taking a surrogate pair as one letter.
      size_t s = slash - 1;
      while (s > 0) {
        char16_t ch = text_[s - 1];
        if (ch == u'\'' || ch == u'\u2019' || ch == u'-') {
          --s;
          continue;
        }
        size_t i = s - 1;
        if (isLowSurrogate(ch) && i > 0 && isHighSurrogate(text_[i - 1])) --i;
        CodePoint cp = codePointAt(text_, i);
        if (!(cp.value < 0x80 ? isAsciiLetter(ch) : unicode::isLetter(cp.value))) break;
        s = i;
      }
      if (s >= slash - 1 || s < lastEnd) continue;
      // Matched against the full text, not a slice, so that the look-behind can see the dash or
      // colon before the name.
      auto m = re.matchAt(text_, s);
      if (!m) continue;
      lastEnd = m->end;
      for (int g = 1; g <= 2; ++g) {
        std::u16string_view name = m->group(text_, g);
        std::u16string lower = lowerWord(name);
        if (!lower.empty() && lower.back() == u'.') lower.pop_back();
        // Each side is judged alone, so one name of a pair may be kept while the other is dropped.
        if (contains(WordList::InstitutionWords, lower) || c_.isQuotedWord(lower)) continue;
        // Bypasses emit and leaves lastFoundEnd_ alone, so a slash pair does not count as the
        // preceding name for coordinated.
        out_.push_back(makeSpan("PERSONA", text_, m->groupStart(g), m->groupEnd(g)));
      }
    }
  }

  bool adjacent(size_t a, size_t b) { return b < tokens_.size() && adjacentTokens(c_, a, b); }

  // Visits the token at index i; returns the index to visit next.
  size_t visit(size_t i) {
    const Token& tok = tokens_[i];
    const uint32_t w = tok.word;
    // The skip conditions of the walk, cheapest first (their order does not matter).
    const bool particle = words_.particle(w);
    // In the second mode only a word in capitals or a particle can open a run.
    if (second_ && !words_.allCaps(w) && !particle) return i + 1;
    const bool candidate = c_.nameCandidate(i);
    if (!candidate && !particle) return i + 1;
    // A particle that is not a name word itself can only open a name before a
    // name word, or stand alone capitalised after a title.
    if (!candidate && !words_.capitalised(w) && !(i + 1 < tokens_.size() && c_.nameCandidate(i + 1))) return i + 1;
    if (c_.digitTouches(i) && !particle) return i + 1;
    if (c_.isLabelStart(tok.start) || c_.insideExplicit(tok.start, tok.end)) return i + 1;

    // Context gate: a lone word is considered only after a title or a role phrase.
    const bool nextClose = i + 1 < tokens_.size() && [&] {
      std::u16string_view gap = text_.substr(tok.end, tokens_[i + 1].start - tok.end);
      return onlyWhiteSpace(gap) || (gap.size() == 1 && (gap[0] == u'\'' || gap[0] == u'\u2019'));
    }();
    // Without a close neighbour the word could only form a one-word run, which decide accepts
    // solely after a title or a role phrase.
    if (!nextClose && !titleBefore(text_, tok.start, 40) && !rolePhraseBefore(text_, tok.start)) return i + 1;

    std::u16string_view lower = words_.lower(w);
    if (lower == u"iva" && vatWordInContext(text_, tok.start, tok.end)) return i + 1;
    std::u16string_view word = c_.tokenText(tok);
    // A currency code before an amount, as in "EUR 500", is skipped. The spaces are followed for
    // at most 12 characters from the code's start, and without a digit there the word stays a
    // candidate.
    if (word == u"EUR" || word == u"USD" || word == u"GBP" || word == u"CHF") {
      size_t k = tok.end;
      while (k < text_.size() && k < tok.start + 12 && text_[k] == u' ') ++k;
      if (k < text_.size() && k < tok.start + 12 && isAsciiDigit(text_[k])) return i + 1;
    }
    if (words_.companyStop(w) && !particle) return i + 1;
    // In "nei confronti di Rossi" the "di" belongs to the phrase, so the run has to start at the
    // next token.
    if (lower == u"di" || lower == u"da") {
      static const Regex re("\\b(?:confronti|promoss[oa]|ricorso)\\s+$", Regex::kIgnoreCase);
      if (re.test(before(text_, tok.start, 40))) return i + 1;
    }

    // A capitalised particle alone after a title is a surname ("Avv. Lo").
    if (particle && words_.capitalised(w) && titleBefore(text_, tok.start, 25) &&
        !(i + 1 < tokens_.size() && words_.capitalised(tokens_[i + 1].word))) {
      // Emitted directly, without grow, decide or the vetoes: the title is taken as proof enough.
      emit(tok.start, tok.end);
      return i + 1;
    }

    // A particle may open a name ("De Luca", "van der Berg").
    bool particleStart = false;
    if (particle && !(tok.start > 0 && text_[tok.start - 1] == u'.') && adjacent(i, i + 1) &&
        c_.nameCandidate(i + 1)) {
      const bool lowerParticle = !words_.capitalised(w) && !words_.allCaps(w);
      // A lower-case particle before a given name is read as a preposition: in "di Mario Rossi"
      // the run starts at "Mario", not at "di".
      particleStart = !(lowerParticle && words_.givenName(tokens_[i + 1].word));
    }
    if (!candidate && !particleStart) return i + 1;
    // Passes over an ordinary word that merely opens the sentence, so the run starts at the given
    // name after it. This applies only if those next two words occur elsewhere in the text too.
    if (i + 2 < tokens_.size() && adjacent(i, i + 1) && adjacent(i + 1, i + 2)) {
      const uint32_t n1 = tokens_[i + 1].word, n2 = tokens_[i + 2].word;
      // A place opening ("Santa Maria Capua Vetere") stays: the run must reach the place veto whole.
      if (words_.givenName(n1) && !words_.allCaps(n1) && c_.nameCandidate(i + 2) && !words_.givenName(n2) &&
          !placeOpening(word) && sentenceStartCommonWord(c_, i, i + 1, i + 2)) {
        return i + 1;
      }
    }

    Run run;
    run.first = i;
    // Records that the first token is a particle, whichever way it got this far; veto 6 relies on
    // it.
    run.particleStart = particle;
    grow(run);
    return decide(run);
  }

  // Extends the run token by token until no rule fits, then fixes its bounds and counts. Rules
  // that accept words outside the name candidates come later and mostly ask for a given name
  // already in the run.
  void grow(Run& run) {
    static const Regex institutionVerb("^[ \\t]{1,8}(?:dichiara|firma|conferma|sottoscrive)\\b", Regex::kIgnoreCase);
    size_t last = run.first;
    bool hasGiven = words_.givenName(tokens_[last].word);
    // Adds all tokens up to `upTo` and keeps hasGiven current, since the later rules depend on it.
    auto take = [&](size_t upTo) {
      for (size_t k = last + 1; k <= upTo; ++k) hasGiven = hasGiven || words_.givenName(tokens_[k].word);
      last = upTo;
    };
    while (adjacent(last, last + 1)) {
      const size_t nx = last + 1;
      const uint32_t wn = tokens_[nx].word;
      // Stops before "del Tribunale" and before a word that starts a label, so "Mario Rossi
      // Telefono:" ends at "Rossi".
      if (institutionPhrase(c_, nx) || followedByColon(text_, tokens_[nx].end)) break;
      const bool particle = words_.particle(wn);
      // Two particles are taken together with the name after them, as in "Jan van der Berg"; the
      // single-particle rule below looks just one token ahead.
      if (particle && nx + 2 < tokens_.size() && words_.particle(tokens_[nx + 1].word) && c_.nameCandidate(nx + 2) &&
          adjacent(nx, nx + 1) && adjacent(nx + 1, nx + 2)) {
        take(nx + 2);
        continue;
      }
      if (particle && adjacent(nx, nx + 1)) {
        const uint32_t after = tokens_[nx + 1].word;
        // A joining particle may bring in a capitalised word that is no name candidate, but not a
        // major city, which more likely says where the person is from.
        const bool joins = words_.joiningParticle(wn) &&
                           (words_.capitalised(after) || words_.allCaps(after)) && !words_.majorCity(after);
        if (c_.nameCandidate(nx + 1) || joins) {
          take(nx + 1);
          continue;
        }
      }
      if (c_.nameCandidate(nx)) {
        take(nx);
        continue;
      }
      // After a given name, an unlisted capitalised word passes as the surname when a signing verb
      // follows it.
      if (hasGiven && words_.upperStart(wn) && signingVerbAfter(text_, tokens_[nx].end, 40)) {
        take(nx);
        continue;
      }
      std::u16string_view lower = words_.lower(wn);
      if (hasGiven && (lower == u"bank" || lower == u"foundation" || lower == u"court") &&
          institutionVerb.test(after(text_, tokens_[nx].end, 40))) {
        take(nx);
        continue;
      }
      // A city right after a given name, with no particle between them, is taken as a surname.
      if (hasGiven && words_.capitalised(wn) && words_.majorCity(wn)) {
        take(nx);
        continue;
      }
      // A single word that is no given name may take one capitalised particle, as in "Rossi Lo",
      // if no capitalised word follows. The run ends there, and `trailing` lets accepted judge
      // this weaker shape.
      if (last == run.first && !words_.givenName(tokens_[last].word) && words_.capitalised(wn) && particle &&
          !(nx + 1 < tokens_.size() && words_.capitalised(tokens_[nx + 1].word))) {
        take(nx);
        run.trailing = true;
      }
      break;
    }
    // Signals read these bounds, so none may be asked before this point.
    run.last = last;
    run.start = tokens_[run.first].start;
    run.end = tokens_[run.last].end;
    for (size_t k = run.first; k <= run.last; ++k) {
      const uint32_t wk = tokens_[k].word;
      const bool particle = words_.particle(wk), given = words_.givenName(wk), caps = words_.allCaps(wk);
      ++run.words;
      if (given) run.anyGiven = true;
      if (given && !caps) ++run.h;
      // A given name in capitals counts here and not in `h`, so capitals alone do not meet the
      // given-name-plus-surname rule in accepted.
      if (!particle && (!given || caps)) ++run.r;
      if (!particle) ++run.nonParticles;
      if (!particle && !given) ++run.plain;
      if (!(caps || particle)) run.allCapsOrParticles = false;
      // A lone letter marks the run; accepted then does not let a label or party word vouch for
      // it.
      if (!particle && tokens_[k].length() < 2) run.shortWord = true;
      if (words_.organisation(wk)) run.orgWord = true;
      if (words_.ordinary(wk)) run.ordinaryWord = true;
      std::u16string_view lower = words_.lower(wk);
      if (lower == u"dei" || lower == u"degli" || lower == u"delle") run.hasDeiDegliDelle = true;
      std::u16string_view text = c_.tokenText(tokens_[k]);
      if (text.find(u'-') != std::u16string_view::npos && hyphenatedNameShape(text)) run.hyphenGiven = true;
    }
  }

  // "Anna-Maria" shapes (two capitalised parts) or a hyphen part that is a given name.
  static bool hyphenatedNameShape(std::u16string_view w) {
    // Two capitalised parts pass by shape alone, with no lookup; other hyphenated words need a
    // listed given name among their parts.
    static const Regex shape("^\\p{Lu}\\p{Ll}+-\\p{Lu}\\p{Ll}+$");
    if (shape.test(w)) return true;
    size_t from = 0;
    while (from <= w.size()) {
      size_t dash = w.find(u'-', from);
      std::u16string_view part = w.substr(from, dash == std::u16string_view::npos ? std::u16string_view::npos : dash - from);
      if (!part.empty() && isGivenName(part)) return true;
      if (dash == std::u16string_view::npos) break;
      from = dash + 1;
    }
    return false;
  }

  // One sign is enough, so the order affects only cost: counts come before the signs that run a
  // regex. "Mario Rossi" passes at the first test with h = 1 and r = 1; "MARIO ROSSI" fails it
  // with h = 0 and passes through capsName.
  bool accepted(Run& run) {
    const size_t n = run.words;
    const bool twoToFour = n >= 2 && n <= 4;
    if (run.h >= 1 && run.r >= 1) return true;
    if (run.h >= 2 && n >= 2) return true;
    if (title(run) && n <= 4) return true;
    if (twoToFour && detailsFollow(run)) return true;
    if (capsSurnameFirst(run) || capsName(run)) return true;
    // At the start of a sentence the first word may owe its capital to its position, so this shape
    // is not trusted there.
    if (run.trailing && !sentenceStartRun(run)) return true;
    if (n <= 4 && rolePhrase(run)) return true;
    // These signs can also stand beside an organisation's name, so a run with an organisation word
    // gets nothing from them.
    if (twoToFour && !run.orgWord &&
        (label(run) || appointment(run) || institutionAfter(run) || verbFollows(run) || coordinated(run))) {
      return true;
    }
    if (twoToFour && (emailFollows(run) || listItem(run) || closing(run) || tableCell(run))) return true;
    // A run that starts a sentence and fills the rest of its line looks like a heading, so it is
    // refused here in spite of the sign.
    if (twoToFour && run.nonParticles >= 2 && !run.shortWord &&
        (personalLabel(run) || party(run) || detailsFollow(run) || closing(run) || tableCell(run) ||
         emailFollows(run) || listItem(run)) &&
        !(sentenceStartRun(run) && blankAfter(run))) {
      return true;
    }
    return false;
  }

  // The first veto that applies, or 0; 11 is the ordinary-word veto.
  int veto(Run& run, bool secondCase) {
    // decide treats 8 and 11 differently from the other codes, so those two numbers must stay in
    // step with it; the rest only need to be non-zero.
    if (run.orgWord && !title(run) && !run.anyGiven) return 1;
    if (run.orgWord && partyRoleBefore(run)) return 2;
    // Capitals without a given name need some outside sign of a person. The second mode is exempt
    // because its run is already tied to a known one.
    if (!secondCase && run.allCapsOrParticles && !run.anyGiven && !title(run) && !rolePhrase(run) && !label(run) &&
        !institutionAfter(run) && !verbFollows(run) && !detailsFollow(run) && !tableCell(run) && !emailFollows(run) &&
        !closing(run)) {
      return 3;
    }
    // A run across a line break without a given name may join two unrelated lines, so it needs a
    // sign of its own.
    if (multiLine(run) && !run.anyGiven && !secondCase && !title(run) && !label(run) && !rolePhrase(run) &&
        !personalLabel(run) && !verbFollows(run) && !institutionAfter(run)) {
      return 4;
    }
    // Catches institution names in capitals such as "AGENZIA DELLE ENTRATE".
    if (run.allCapsOrParticles && run.hasDeiDegliDelle && !title(run) && !rolePhrase(run) && !label(run) &&
        !detailsFollow(run) && !personalLabel(run)) {
      return 5;
    }
    // Uses `h`, so a given name in capitals does not save a run that opens with a particle.
    if (run.particleStart && !title(run) && run.h == 0) return 6;
    // An organisation word is tolerated only in a two-word run that has a given name and is
    // followed by a signing verb; a company form after the run is not excused by that.
    if (!title(run) &&
        (companyFormFollows(run) || (run.orgWord && !(run.h >= 1 && verbFollows(run) && run.words == 2)))) {
      return 7;
    }
    if (!title(run) && place(run)) return 8;
    if (productBefore(run)) return 9;
    {
      std::u16string_view runText = text_.substr(run.start, run.end - run.start);
      // "di Pace" is seven characters long; it is the tail of "Giudice di Pace" when the run
      // starts at the particle.
      if (runText.size() >= 7) {
        std::u16string head = lowerWord(runText.substr(0, 7));
        if (head == u"di pace") return 10;
      }
    }
    // Without a title, label or given name, one ordinary word is enough to reject the run.
    if (!title(run) && !run.anyGiven && run.ordinaryWord && !personalLabel(run)) return 11;
    return 0;
  }

  size_t decide(Run& run) {
    const size_t next = run.first + 1, after = run.last + 1;
    bool ok;
    bool secondCase = false;
    if (second_) {
      // The second mode skips accepted: a known person starting inside the run stands in for the
      // signs, and the vetoes still apply.
      ok = run.words >= 2 && run.allCapsOrParticles && startsPersonSpan(run);
      if (!ok) return after;
      secondCase = true;
    } else {
      // The scan moves on by one token, so the next word can open a run of its own.
      if (run.words == 1 && !title(run) && !rolePhrase(run)) return next;
      ok = accepted(run);
    }
    int vetoed = ok ? veto(run, secondCase) : 0;
    if (!ok || vetoed) {
      // A place ("San Giovanni Rotondo") is skipped whole, or the scan would
      // read its second word on as a name.
      if (vetoed == 11 || vetoed == 8 || run.orgWord || run.words > 32) return after;
      return next;
    }
    // A lone given name after a role phrase, as in "contro Mario", is not reported; a title is
    // needed for that.
    if (run.words == 1 && words_.givenName(tokens_[run.first].word) && !title(run)) return after;
    emit(run.start, run.end);
    return after;
  }

  // The known span may start at any word of the run: one that begins at "ROSSI" lets "MARIO ROSSI"
  // through.
  bool startsPersonSpan(const Run& run) const {
    for (size_t k = run.first; k <= run.last; ++k) {
      if (std::binary_search(personStarts_.begin(), personStarts_.end(), static_cast<size_t>(tokens_[k].start))) {
        return true;
      }
    }
    return false;
  }

  ScratchContext& c_;
  std::u16string_view text_;
  const std::vector<Token>& tokens_;
  WordTable& words_;
  SpanList& out_;
  const bool second_;
  std::vector<size_t> personStarts_;
  // Indexed by line number and grown on demand; see lineFlag for the values.
  std::vector<int8_t> lineFlags_;
  size_t lastFoundEnd_ = SIZE_MAX;
};

}  // namespace

// Appends to `out` without clearing it. Each call builds a new Scan, so the last emitted name and
// the line verdicts do not carry over. As `existing` is read before anything is appended, it may
// be the same list as `out`.
void personNameScan(ScratchContext& context, SpanList& out, const SpanList* existing) {
  Scan(context, out, existing).run();
}

}  // namespace tarvela::detect
