/*
 * Turns Markdown into plain text by running regular-expression passes over the whole text, each
 * working on the result of the one before, so their order matters.
 */
#include "output/markdown_to_plain.h"

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"

namespace tarvela {
namespace {

std::u16string_view trimView(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && unicode::isWhiteSpace(codePointAt(s, b).value)) ++b;
  while (e > b && unicode::isWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// "| a | b |" -> "a  ·  b": inner text split at every pipe, cells trimmed.
std::u16string tableRowToPlain(std::u16string_view inner) {
  std::u16string out;
  size_t start = 0;
  while (true) {
    size_t bar = inner.find(u'|', start);
    // The test on start keeps an empty first cell: for "|b" the output is still empty at the
    // second cell, which gets its separator all the same.
    if (!out.empty() || start > 0) out += u"  \u00B7  ";
    out += trimView(inner.substr(start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

}  // namespace

std::u16string markdownToPlain(std::u16string_view markdown) {
  static const Regex lineComment("^<!--.*?-->(?:\\r\\n|\\n)?", Regex::kMultiline);
  static const Regex headingMark("^#{1,6}\\s+", Regex::kMultiline);
  static const Regex bold("\\*\\*(.+?)\\*\\*");
  // Group 1 puts back the character before the underscore, and the lookahead leaves the one after
  // it free to precede the next mark. The underscores of snake_case_name stay, having letters on
  // both sides.
  static const Regex italic("(^|[^A-Za-z0-9_])_(.+?)_(?=[^A-Za-z0-9_]|$)");
  static const Regex separatorLine("^\\|?-[-|: ]*\\|?$", Regex::kMultiline);
  static const Regex tableRow("^\\|(.*)\\|$", Regex::kMultiline);
  static const Regex blankRun("\\n{3,}");

  std::u16string text = lineComment.replaceAll(markdown, u"");
  text = headingMark.replaceAll(text, u"");
  text = bold.replaceAll(text, u"$1");
  text = italic.replaceAll(text, u"$1$2");
  // A line such as |---|---| also matches tableRow, so it must go first or its dashes would come
  // out as cells.
  text = separatorLine.replaceAll(text, u"");
  text = tableRow.replaceAll(text, [&](const Regex::Match& m) { return tableRowToPlain(m.group(text, 1)); });
  // Runs after the passes that can leave empty lines behind.
  text = blankRun.replaceAll(text, u"\n\n");
  std::u16string out(trimView(text));
  out += u'\n';
  return out;
}

}  // namespace tarvela
