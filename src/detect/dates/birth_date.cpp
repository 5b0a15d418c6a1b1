#include "detect/dates/birth_date.h"

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

// Where a date can begin: a run of four digits before "-", or of one or two
// digits before "/", ".", "-", white space or a degree or ordinal sign.
size_t nextDateStart(std::u16string_view text, size_t pos) {
  for (size_t c = pos; c < text.size(); ++c) {
    if (!isAsciiDigit(text[c]) || (c > 0 && isAsciiDigit(text[c - 1]))) continue;
    size_t e = c + 1;
    while (e < text.size() && isAsciiDigit(text[e])) ++e;
    if (e < text.size()) {
      char16_t after = text[e];
      size_t run = e - c;
      if (run == 4 && after == '-') return c;
      if (run <= 2 && (after == '/' || after == '.' || after == '-' || maybeSpace(after))) return c;
    }
    c = e;  // no date begins inside the run, nor on the character after it
  }
  return kNoCandidate;
}

}  // namespace

void detectBirthDates(std::u16string_view text, SpanList& out) {
  static const Regex date(
      "(?<!\\d)(?:\\d{4}-\\d{2}-\\d{2}|\\d{1,2}[/.-]\\d{1,2}[/.-](?:\\d{4}|\\d{2})|(?:\\d{1,2}|1°|1º)\\s+"
      "(?:gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre|novembre|dicembre|"
      "(?:gen|feb|mar|apr|mag|giu|lug|ago|set|sett|ott|nov|dic)\\.|january|february|march|april|may|june|july|"
      "august|september|october|november|december)\\s+\\d{4})(?!\\d)",
      Regex::kIgnoreCase);
  static const Regex birthBefore("\\b(nat[oaie]|nascita|born|birth)\\b[^.;\\n\\d]{0,50}$", Regex::kIgnoreCase);
  static const Regex tableRowWithTaxCode("^\\s*\\|[^\\n]*[A-Za-z]{6}\\d{2}[A-Za-z]\\d{2}[A-Za-z]\\d{3}[A-Za-z]");
  // Matches come left to right: the line start is tracked incrementally and the
  // table-row verdict is computed once per line.
  size_t scanned = 0, lineStart = 0, verdictLine = static_cast<size_t>(-1);
  bool rowVerdict = false;
  auto next = [&](size_t pos) { return nextDateStart(text, pos); };
  forEachCandidateMatch(text, date, next, [&](const Regex::Match& m) {
    size_t from = m.start > 70 ? m.start - 70 : 0;
    bool birth = birthBefore.test(text.substr(from, m.start - from));
    if (!birth) {
      for (; scanned < m.start; ++scanned) {
        if (text[scanned] == '\n') lineStart = scanned + 1;
      }
      if (verdictLine != lineStart) {
        size_t lineEnd = text.find(u'\n', lineStart);
        if (lineEnd == std::u16string_view::npos) lineEnd = text.size();
        rowVerdict = tableRowWithTaxCode.matchAt(text.substr(lineStart, lineEnd - lineStart), 0).has_value();
        verdictLine = lineStart;
      }
      birth = rowVerdict;
    }
    if (birth) out.push_back(makeSpan("DATA", text, m.start, m.end));
    return true;
  });
}

}  // namespace tarvela::detect
