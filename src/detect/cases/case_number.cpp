#include "detect/cases/case_number.h"

#include <set>
#include <string>

#include "core/regex.h"

namespace tarvela::detect {
namespace {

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

// Runs the patterns in order. `strict` (main engine): patterns with the label
// first record their numbers, and number-first patterns skip a recorded number
// or one glued to a preceding digit, "/", "." or "-".
void run(std::u16string_view text, const std::vector<CasePattern>& patterns, bool strict, SpanList& out) {
  std::set<size_t> recorded;
  for (const CasePattern& p : patterns) {
    int num = p.re->groupIndex("num");
    int nr = p.re->groupIndex("nr");
    size_t pos = 0;
    while (pos <= text.size()) {
      auto m = p.re->search(text, pos);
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

void detectCaseNumbers(std::u16string_view text, SpanList& out) {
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
  run(text, patterns, true, out);
}

void detectBaselineCaseNumbers(std::u16string_view text, SpanList& out) {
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
  run(text, patterns, false, out);
}

}  // namespace tarvela::detect
