#include "detect/cases/case_number.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

// True when a label can begin at `c` (not preceded by a letter): "R" before
// "uolo", or before "G" with an optional "." and one white-space character in
// between; "N." before "R", with one optional white-space character in between.
bool labelStartsAt(std::u16string_view text, size_t c) {
  const size_t n = text.size();
  if (c + 1 >= n || (c > 0 && isAsciiLetter(text[c - 1]))) return false;
  char16_t x = text[c] | 0x20;
  if (x != 'r' && x != 'n') return false;
  size_t i = c + 1;
  if (x == 'r' && (text[i] | 0x20) == 'u') return true;
  if (x == 'n' && text[i++] != '.') return false;
  if (x == 'r' && text[i] == '.') ++i;
  if (i < n && maybeSpace(text[i])) ++i;
  return i < n && (text[i] | 0x20) == (x == 'r' ? 'g' : 'r');
}

// True when a number-first pattern can continue after a digit run ending at
// `e`: across white space "/" or "-", a run of two to four digits, white space
// and a label or "del" with white space.
bool numberFirstFollows(std::u16string_view text, size_t e) {
  auto skipSpaces = [&](size_t i) {
    while (i < text.size() && maybeSpace(text[i])) ++i;
    return i;
  };
  size_t j = skipSpaces(e);
  if (j >= text.size() || (text[j] != '/' && text[j] != '-')) return false;
  size_t d = skipSpaces(j + 1), f = d;
  while (f < text.size() && isAsciiDigit(text[f])) ++f;
  size_t l = skipSpaces(f);
  if (f - d < 2 || f - d > 4 || l == f || l >= text.size()) return false;
  bool del = l + 3 < text.size() && (text[l] | 0x20) == 'd' && (text[l + 1] | 0x20) == 'e' &&
             (text[l + 2] | 0x20) == 'l' && maybeSpace(text[l + 3]);
  return del || labelStartsAt(text, l);
}

#define TARVELA_RGNR_LABEL                                                                                  \
  "(?<![A-Za-z])(?:R\\.?\\s?G\\.?(?=(?<nr>\\snr\\.?\\s)?)\\s?N\\.?\\s?R\\.?|R\\.?\\s?G\\.?\\s?notizie di reato|" \
  "N\\.\\s?R\\.)(?:\\s*mod\\.?\\s*\\d{1,2}(?:\\s?bis)?)?"
#define TARVELA_RG_LABEL                                                                      \
  "(?<![A-Za-z])(?:R\\.?\\s?G\\.?(?!\\s?(?!nr\\.?\\s)N\\.?\\s?R\\b|\\s?notizie)(?:\\s?A\\.?\\s?C\\.?)?|" \
  "ruolo gen(?:erale|\\.))"

struct CasePattern {
  const Regex* re;
  const char* type;
  bool labelFirst;
};

std::optional<Regex::Match> searchCase(std::u16string_view text, const CasePattern& p, const CaseNumberStarts& starts,
                                       size_t from) {
  const std::vector<size_t>& list = p.labelFirst ? starts.label : starts.number;
  return searchCandidates(text, *p.re, from, [&](size_t pos) { return nextListed(list, pos); });
}

// Runs the patterns in order. `strict` (main engine): patterns with the label
// first record their numbers, and number-first patterns skip a recorded number
// or one glued to a preceding digit, "/", "." or "-".
void run(std::u16string_view text, const std::vector<CasePattern>& patterns, bool strict, const CaseNumberStarts* given,
         SpanList& out) {
  CaseNumberStarts own;
  if (!given) own = findCaseNumberStarts(text);
  const CaseNumberStarts& starts = given ? *given : own;
  std::set<size_t> recorded;
  for (const CasePattern& p : patterns) {
    int num = p.re->groupIndex("num");
    int nr = p.re->groupIndex("nr");
    size_t pos = 0;
    while (pos <= text.size()) {
      auto m = searchCase(text, p, starts, pos);
      if (!m) break;
      if (nr > 0 && m->matched(nr)) {
        std::u16string_view g = m->group(text, nr);
        if (g.size() >= 3 && g[1] == 'n' && g[2] == 'r') {
          pos = m->start + 1;
          continue;
        }
      }
      pos = m->end > m->start ? m->end : m->end + 1;
      size_t start = m->groupStart(num), end = m->groupEnd(num);
      if (strict) {
        if (p.labelFirst) {
          recorded.insert(start);
        } else {
          if (recorded.count(start)) continue;
          char16_t before = start > 0 ? text[start - 1] : u' ';
          if ((before >= '0' && before <= '9') || before == '/' || before == '.' || before == '-') continue;
        }
      }
      out.push_back(makeSpan(p.type, text, start, end));
    }
  }
}

}  // namespace

CaseNumberStarts findCaseNumberStarts(std::u16string_view text) {
  CaseNumberStarts starts;
  const size_t n = text.size();
  for (size_t c = 0; c < n; ++c) {
    char16_t x = text[c];
    if (isAsciiDigit(x)) {
      size_t e = c + 1;
      while (e < n && isAsciiDigit(text[e])) ++e;
      if (numberFirstFollows(text, e)) {
        // Any of the last seven digits can begin the number (more would be too many).
        for (size_t p = std::max(c, e > 7 ? e - 7 : 0); p < e; ++p) starts.number.push_back(p);
      }
      c = e - 1;  // text[e] is not a digit
      continue;
    }
    char16_t lower = x | 0x20;
    if ((lower == 'r' || lower == 'n') && labelStartsAt(text, c)) starts.label.push_back(c);
  }
  return starts;
}

void detectCaseNumbers(std::u16string_view text, SpanList& out, const CaseNumberStarts* starts) {
  static const Regex gate("r\\.?\\s?g|n\\.\\s?r\\.|ruolo gen", Regex::kIgnoreCase);
  if (!gate.test(text)) return;
#define NUM "(?<num>\\d{1,7}\\s*[/\\-]\\s*\\d{2,4})(?!\\d)"
#define INTRO "\\s*(?:(?:n\\.\\s*ro|n\\.|n°|nr\\.?|num\\.|numero)\\s*)?(?:[|:]\\s*)?"
  static const Regex rgnrLabelFirst(TARVELA_RGNR_LABEL INTRO NUM, Regex::kIgnoreCase);
  static const Regex rgLabelFirst(TARVELA_RG_LABEL INTRO NUM, Regex::kIgnoreCase);
  static const Regex rgnrNumberFirst(NUM "\\s+" TARVELA_RGNR_LABEL, Regex::kIgnoreCase);
  static const Regex rgNumberFirst(NUM "\\s+(?:del\\s+)?" TARVELA_RG_LABEL "(?![A-Za-z])", Regex::kIgnoreCase);
#undef NUM
#undef INTRO
  static const std::vector<CasePattern> patterns = {{&rgnrLabelFirst, "RGNR", true},
                                                    {&rgLabelFirst, "RG", true},
                                                    {&rgnrNumberFirst, "RGNR", false},
                                                    {&rgNumberFirst, "RG", false}};
  run(text, patterns, true, starts, out);
}

void detectBaselineCaseNumbers(std::u16string_view text, SpanList& out, const CaseNumberStarts* starts) {
#define NUM "(?<num>\\d{1,7}\\s?\\/\\s?\\d{2,4})"
#define INTRO "\\s*(?:n\\.\\s?ro|n\\.|n°|nr\\.?|num\\.|numero)?\\s*"
  static const Regex rgnrLabelFirst(TARVELA_RGNR_LABEL INTRO NUM, Regex::kIgnoreCase);
  static const Regex rgLabelFirst(TARVELA_RG_LABEL INTRO NUM, Regex::kIgnoreCase);
  static const Regex rgnrNumberFirst(NUM "\\s+" TARVELA_RGNR_LABEL, Regex::kIgnoreCase);
  static const Regex rgNumberFirst(NUM "\\s+(?:del\\s+)?" TARVELA_RG_LABEL "(?![A-Za-z])", Regex::kIgnoreCase);
#undef NUM
#undef INTRO
  static const std::vector<CasePattern> patterns = {{&rgnrLabelFirst, "RGNR", true},
                                                    {&rgnrNumberFirst, "RGNR", false},
                                                    {&rgLabelFirst, "RG", true},
                                                    {&rgNumberFirst, "RG", false}};
  run(text, patterns, false, starts, out);
}

}  // namespace tarvela::detect
