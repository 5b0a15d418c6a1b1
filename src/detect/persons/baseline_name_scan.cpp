#include "detect/persons/baseline_name_scan.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/persons/baseline_words.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

bool isTabOrSpace(char16_t c) { return c == u' ' || c == u'\t'; }

size_t skipTabsAndSpaces(std::u16string_view s, size_t i) {
  while (i < s.size() && isTabOrSpace(s[i])) ++i;
  return i;
}

// "lo", "la", "li", "de", "del", "della", "dello", "dell", "di", "da", "dal",
// "dalla" in any case: particles that join a capitalised surname even when it
// is an ordinary word ("Della Valle").
bool joiningParticle(std::u16string_view w) {
  static constexpr std::u16string_view kWords[] = {u"da",   u"dal", u"dalla", u"de", u"del", u"dell",
                                                   u"della", u"dello", u"di", u"la", u"li", u"lo"};
  const std::u16string lower = lowerWord(w);
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

size_t letterCount(std::u16string_view w) {
  size_t n = 0;
  for (size_t i = 0; i < w.size();) {
    const CodePoint cp = codePointAt(w, i);
    if (cp.value < 0x80 ? isAsciiLetter(static_cast<char16_t>(cp.value)) : unicode::isLetter(cp.value)) ++n;
    i += static_cast<size_t>(cp.units);
  }
  return n;
}

class Scan {
 public:
  Scan(std::u16string_view text, BaselineWords& words, SpanList& out)
      : text_(text), words_(words), out_(out), tokens_(baselineTokens(text)), used_(tokens_.size(), false),
        ids_(tokens_.size(), kUnknown) {}

  void run() {
    slashPairs();
    for (size_t a = 0; a < tokens_.size();) a = visit(a);
  }

 private:
  // A run of tokens [first, last] and what the decision needs to know of it.
  struct Run {
    size_t first = 0, last = 0;
    bool particleStart = false, endsOnParticle = false;
    size_t start = 0, end = 0;
  };

  std::u16string_view word(size_t k) const { return text_.substr(tokens_[k].start, tokens_[k].end - tokens_[k].start); }
  bool exists(size_t k) const { return k < tokens_.size(); }

  // Most tokens are lower-case words longer than any particle: they are
  // neither particles nor capitalised, so no list is asked about them.
  bool plainLowerCase(size_t k) const {
    return isAsciiLower(text_[tokens_[k].start]) && tokens_[k].end - tokens_[k].start > 5;
  }
  uint32_t id(size_t k) {
    if (ids_[k] == kUnknown) ids_[k] = words_.intern(word(k));
    return ids_[k];
  }
  bool particle(size_t k) { return !plainLowerCase(k) && words_.particle(id(k)); }
  bool nameLike(size_t k) { return !plainLowerCase(k) && words_.nameLike(id(k)); }
  bool capitalised(size_t k) { return !plainLowerCase(k) && words_.capitalised(id(k)); }
  bool inCapitals(size_t k) { return !plainLowerCase(k) && words_.inCapitals(id(k)); }
  bool givenName(size_t k) { return words_.givenName(id(k)); }
  bool ordinary(size_t k) { return words_.ordinary(id(k)); }
  bool majorCity(size_t k) { return words_.majorCity(id(k)); }

  // Two tokens are adjacent across one or two spaces or no-break spaces, or a
  // single apostrophe; or across a line break (spaces and tabs around it)
  // when both are in capitals, the second is a given name and the first is
  // not ordinary.
  bool adjacent(size_t a, size_t b) {
    if (!exists(b) || used_[b]) return false;
    std::u16string_view gap = text_.substr(tokens_[a].end, tokens_[b].start - tokens_[a].end);
    if (gap.size() == 1 && (gap[0] == u'\'' || gap[0] == u'\u2019')) return true;
    if (!gap.empty() && gap.size() <= 2 &&
        std::all_of(gap.begin(), gap.end(), [](char16_t c) { return c == u' ' || c == u'\u00A0'; })) {
      return true;
    }
    // One line break ("\r\n", "\n" or "\r") with spaces or tabs around it.
    size_t i = skipTabsAndSpaces(gap, 0);
    if (gap.substr(i).starts_with(u"\r\n")) {
      i += 2;
    } else if (i < gap.size() && (gap[i] == u'\n' || gap[i] == u'\r')) {
      ++i;
    } else {
      return false;
    }
    if (skipTabsAndSpaces(gap, i) != gap.size()) return false;
    return inCapitals(a) && inCapitals(b) && givenName(b) && !ordinary(a);
  }

  void emit(size_t first, size_t last) {
    out_.push_back(makeSpan("PERSONA", text_, tokens_[first].start, tokens_[last].end));
    for (size_t k = first; k <= last; ++k) used_[k] = true;
  }

  // "– Rossi / Bianchi –": each of the two words that is not ordinary.
  void slashPairs() {
    static const Regex re(
        "(?<=[-–—:]\\s)([\\p{Lu}][\\p{L}'’-]+)\\s\\/\\s([\\p{Lu}][\\p{L}'’-]+)(?=\\s[-–—])");
    size_t lastEnd = 0;
    for (size_t slash = text_.find(u'/'); slash != std::u16string_view::npos; slash = text_.find(u'/', slash + 1)) {
      if (slash < 3 || slash + 2 >= text_.size() || !isSpaceChar(text_[slash - 1]) || !isSpaceChar(text_[slash + 1])) {
        continue;
      }
      // The first word starts after the white space that the look-behind needs.
      size_t s = slash - 1;
      while (s > 0 && !isSpaceChar(text_[s - 1])) --s;
      if (s >= slash - 1 || s < lastEnd) continue;
      auto m = re.matchAt(text_, s);
      if (!m) continue;
      lastEnd = m->end;
      for (int g = 1; g <= 2; ++g) {
        if (words_.ordinary(m->group(text_, g))) continue;
        const size_t start = m->groupStart(g), end = m->groupEnd(g);
        out_.push_back(makeSpan("PERSONA", text_, start, end));
        // Tokens that lie in a reported name are not visited again.
        auto it = std::lower_bound(tokens_.begin(), tokens_.end(), start,
                                   [](const BaselineToken& t, size_t p) { return t.start < p; });
        for (; it != tokens_.end() && it->end <= end; ++it) used_[static_cast<size_t>(it - tokens_.begin())] = true;
      }
    }
  }

  // Visits token a; returns the index of the next token to visit.
  size_t visit(size_t a) {
    if (used_[a] || plainLowerCase(a)) return a + 1;
    const bool isParticle = particle(a);

    // A capitalised particle alone after a title is a surname ("Avv. Lo").
    if (isParticle && capitalised(a) && titleBefore(text_, tokens_[a].start, 25) &&
        !(exists(a + 1) && capitalised(a + 1))) {
      emit(a, a);
      return a + 1;
    }

    // A particle may open a name before a name-like word ("De Luca").
    bool particleStart = false;
    if (isParticle && !(tokens_[a].start > 0 && text_[tokens_[a].start - 1] == u'.') && adjacent(a, a + 1) &&
        nameLike(a + 1)) {
      const bool lowerParticle = !capitalised(a) && !inCapitals(a);
      particleStart = !(lowerParticle && givenName(a + 1));
    }
    if (!particleStart && !nameLike(a)) return a + 1;

    Run run;
    run.first = a;
    run.particleStart = particleStart;
    grow(run);
    if (!isName(run)) return a + 1;
    emit(run.first, run.last);
    return run.last + 1;
  }

  void grow(Run& run) {
    size_t last = run.first, size = 1;
    bool hasGiven = givenName(run.first);
    while (size < 5 && adjacent(last, last + 1)) {
      const size_t e = last + 1;
      if (particle(e) && adjacent(e, e + 1)) {
        const size_t f = e + 1;
        if (nameLike(f) || (joiningParticle(word(e)) && (capitalised(f) || inCapitals(f)) && !majorCity(f))) {
          hasGiven = hasGiven || givenName(f);
          last = f;
          size += 2;
          continue;
        }
      }
      if (nameLike(e) || (capitalised(e) && majorCity(e) && hasGiven)) {
        hasGiven = hasGiven || givenName(e);
        last = e;
        ++size;
        continue;
      }
      if (size == 1 && !hasGiven && capitalised(e) && particle(e) && !(exists(e + 1) && capitalised(e + 1))) {
        last = e;
        run.endsOnParticle = true;
      }
      break;
    }
    run.last = last;
    run.start = tokens_[run.first].start;
    run.end = tokens_[last].end;
  }

  std::u16string_view g(const Run& run) const { return before(text_, run.start, 40); }
  std::u16string_view v(const Run& run) const { return after(text_, run.end, 30); }

  bool identityAfter(const Run& run) const {
    static const Regex details(
        "^\\s*(,\\s*)?(\\(|)\\s*(nat[oa]|C\\.?\\s?F\\.?|codice fiscale|residente|domiciliat[oa]|in qualità)",
        Regex::kIgnoreCase);
    static const Regex phone("^\\s*\\(\\s*(\\+|00)?\\d[\\d\\s.-]{6,}\\)");
    const std::u16string_view after30 = v(run);
    return details.test(after30) || phone.test(after30);
  }
  bool tableCell(const Run& run) {
    static const Regex cellBefore("\\|\\s*$");
    static const Regex cellAfter("^\\s*\\|");
    return cellBefore.test(g(run)) && cellAfter.test(v(run)) && lineHoldsCodeOrAt(run.start);
  }
  bool mailAfter(const Run& run) const {
    static const Regex re("^\\s*<[^>\\s]+\\u0040[^>\\s]+>");
    return re.test(v(run));
  }
  bool bullet(const Run& run) const {
    static const Regex bulletBefore("(^|\\n)\\s*[-–•*]\\s*$");
    static const Regex parenAfter("^\\s*\\(");
    return parenAfter.test(v(run)) && bulletBefore.test(g(run));
  }
  bool signature(const Run& run) const {
    static const Regex closingBefore(
        "(grazie|saluti|in fede|firma[^\\n]{0,30}:|f\\.to|\\d{1,2}[./-]\\d{1,2}[./-]\\d{2,4})[,.:]?\\s*\\n?\\s*$",
        Regex::kIgnoreCase);
    static const Regex lineEndAfter("^\\s*($|\\n|<)");
    static const Regex placeLine("(comune|nascita|luogo|citt[aà])[^\\n]*$", Regex::kIgnoreCase);
    const std::u16string_view before40 = g(run);
    return lineEndAfter.test(v(run)) && closingBefore.test(before40) && !placeLine.test(before40);
  }
  bool placeLike(const Run& run) const {
    static const Regex bornIn("nat[oa] a\\s*$", Regex::kIgnoreCase);
    return placeOpening(word(run.first)) || bornIn.test(g(run));
  }
  bool sentenceStartBefore(const Run& run) const {
    static const Regex re("(^|[.!?]\\s+|\\n\\s*)$");
    return re.test(g(run));
  }
  bool roleBefore(const Run& run) const {
    // The phrase must begin a word: without that "a:" would match the end
    // of "data:" and make the place after "Luogo e data:" a person.
    static const Regex re(
        "(?<![\\p{L}\\p{N}])(legale rappresentante(?: pro tempore)?|amministratore unico|"
        "rappresentante sindacale|funzionario giudiziario|qualificat[oa]si come|nei confronti d[ie]|"
        "per delega a|sedicente|in persona d[ie]l?|in favore d[ie]|a favore d[ie]|promoss[oa] da|teste|"
        "testimone|intestat[oa] a|contro|riferimento commerciale:|referente:|dichiarante:|da:|a:|cc:|f\\.to|"
        "personalmente al(?:la)?|condott[oa] da(?:l|lla)?|di proprietà (?:de)?l(?:la)?|mio marito|mia moglie|"
        "mio figlio|mia figlia)\\s*$",
        Regex::kIgnoreCase);
    // Every role ends in "a", "e", "i", "o", "l" or ":" before the spaces.
    const std::u16string_view before40 = g(run);
    size_t k = before40.size();
    while (k > 0 && isSpaceChar(before40[k - 1])) --k;
    if (k == 0) return false;
    const char16_t last = before40[k - 1] | 0x20;
    if (last != u'a' && last != u'e' && last != u'i' && last != u'o' && last != u'l' && before40[k - 1] != u':') {
      return false;
    }
    return re.test(before40);
  }
  bool companyAfter(const Run& run) const {
    static const Regex re(
        "^\\s*(S\\.?\\s?r\\.?\\s?l|S\\.?\\s?p\\.?\\s?A|S\\.?\\s?n\\.?\\s?c|S\\.?\\s?a\\.?\\s?s|Soc\\.|&\\s?C\\.|Srl|Spa|"
        "Società|Group|Holding|Assicurazioni|Mutua)");
    return re.test(v(run));
  }
  // The run's words joined by single spaces begin with "di pace" (any case).
  bool beginsDiPace(const Run& run) const {
    if (run.last == run.first) return false;
    return lowerWord(word(run.first)) == u"di" && lowerWord(word(run.first + 1)).starts_with(u"pace");
  }

  bool isName(const Run& run) {
    const size_t n = run.last - run.first + 1;
    const bool twoToFour = n >= 2 && n <= 4;
    size_t m = 0, h = 0, givens = 0, plain = 0;
    bool capsOrParticles = true;
    for (size_t k = run.first; k <= run.last; ++k) {
      const bool given = givenName(k), caps = inCapitals(k), isParticle = particle(k);
      if (given) ++givens;
      if (given && !caps) ++m;
      if ((!given || caps) && !isParticle) ++h;
      if (!given && !isParticle) ++plain;
      if (!caps && !isParticle) capsOrParticles = false;
    }
    std::optional<bool> honorificMemo;
    auto honorific = [&] {
      if (!honorificMemo) honorificMemo = titleBefore(text_, run.start, 40);
      return *honorificMemo;
    };
    const bool surnameFirst = twoToFour && inCapitals(run.first) && letterCount(word(run.first)) >= 3 &&
                              capitalised(run.last) && !inCapitals(run.last);
    const bool capsWithGiven = twoToFour && capsOrParticles && givens >= 1 && plain >= 1;
    const bool name = (m >= 1 && h >= 1) || m >= 2 || (n <= 4 && honorific()) || (twoToFour && identityAfter(run)) ||
                      surnameFirst || capsWithGiven || (run.endsOnParticle && !sentenceStartBefore(run)) ||
                      (n <= 4 && roleBefore(run)) ||
                      (twoToFour && (mailAfter(run) || bullet(run) || signature(run) || tableCell(run)));
    if (!name) return false;
    if (run.particleStart && m == 0 && !honorific()) return false;
    if (companyAfter(run) && !honorific()) return false;
    if (placeLike(run) && !honorific()) return false;
    if (beginsDiPace(run)) return false;
    if (n == 1 && givens == 1 && !honorific()) return false;
    return true;
  }

  // The line of `pos` holds a tax-code shape or an at sign (one verdict per line).
  bool lineHoldsCodeOrAt(size_t pos) {
    if (lineStarts_.empty()) {
      lineStarts_.push_back(0);
      for (size_t i = 0; i < text_.size(); ++i) {
        if (isLineBreak(text_[i])) lineStarts_.push_back(i + 1);
      }
      lineFlags_.assign(lineStarts_.size(), -1);
    }
    const size_t line = static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos) -
                                            lineStarts_.begin()) - 1;
    if (lineFlags_[line] < 0) {
      const size_t from = lineStarts_[line];
      const size_t to = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : text_.size();
      const std::u16string_view s = text_.substr(from, to - from);
      lineFlags_[line] = contactOrCodeLine(s) ? 1 : 0;
    }
    return lineFlags_[line] == 1;
  }

  std::u16string_view text_;
  BaselineWords& words_;
  SpanList& out_;
  std::vector<BaselineToken> tokens_;
  std::vector<bool> used_;
  static constexpr uint32_t kUnknown = UINT32_MAX;
  std::vector<uint32_t> ids_;  // word index of each token, once asked
  std::vector<size_t> lineStarts_;
  std::vector<int8_t> lineFlags_;
};

}  // namespace

void baselineNamesBeforeBirth(std::u16string_view text, SpanList& out) {
  static const Regex re(
      "(?<![\\p{L}])([\\p{Lu}][\\p{L}'’]+(?:[ \\t]+[\\p{Lu}][\\p{L}'’]+){1,2}),?[ \\t]+(?:è[ \\t]+|was[ \\t]+)?"
      "(?:nat[oaie]|born)\\b");
  // Every match ends at a birth word after a space or a tab, and before it
  // holds only letters, apostrophes, spaces, tabs and commas. The pattern is
  // therefore tried only on the stretch of text that ends at such a word and
  // goes back to the previous one or to a character no match can hold.
  auto canHold = [](char16_t c) {
    if (c >= 0x80) return !isLineBreak(c);
    return isAsciiLetter(c) || c == u' ' || c == u'\t' || c == u',' || c == u'\'';
  };
  std::vector<size_t> ends;
  for (std::u16string_view word : {std::u16string_view(u"nat"), std::u16string_view(u"born")}) {
    for (size_t k = text.find(word); k != std::u16string_view::npos; k = text.find(word, k + 1)) {
      size_t end = k + word.size();
      if (word == u"nat") {
        if (end >= text.size() || (text[end] != u'o' && text[end] != u'a' && text[end] != u'i' && text[end] != u'e')) continue;
        ++end;
      }
      if (k == 0 || (text[k - 1] != u' ' && text[k - 1] != u'\t')) continue;
      if (end < text.size() && isWordChar(text[end])) continue;
      ends.push_back(end);
    }
  }
  std::sort(ends.begin(), ends.end());
  size_t searched = 0;
  for (size_t end : ends) {
    size_t from = end;
    while (from > searched && canHold(text[from - 1])) --from;
    const std::u16string_view upToWord = text.substr(0, end);
    while (from < end) {
      auto m = re.search(upToWord, from);
      if (!m) break;
      out.push_back(makeSpan("PERSONA", text, m->groupStart(1), m->groupEnd(1)));
      from = m->end;
    }
    searched = end;
  }
}

void baselinePersonNameScan(std::u16string_view text, BaselineWords& words, SpanList& out) {
  Scan(text, words, out).run();
}

}  // namespace tarvela::detect
