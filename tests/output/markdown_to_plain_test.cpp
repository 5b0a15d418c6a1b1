/*
 * Compares Markdown samples with their plain text, which ends in one line break even when the
 * input is empty.
 */
#include "output/markdown_to_plain.h"

#include <gtest/gtest.h>

using namespace tarvela;

TEST(MarkdownToPlain, ConversionTable) {
  struct Case {
    std::u16string markdown, plain;
  };
  // Table cells are joined by a middle dot and rows parted by a blank line. Underscores inside
  // words and placeholders have to survive the removal of emphasis marks.
  const Case cases[] = {
      {u"", u"\n"},
      {u"## Title\n\nBody", u"Title\n\nBody\n"},
      {u"#\n\nAfter", u"After\n"},  // the white space after the marks may hold line breaks
      {u"#1 not a heading", u"#1 not a heading\n"},
      {u"**bold** and _it_ but snake_case_words", u"bold and it but snake_case_words\n"},
      {u"| a | b |\n|---|---|\n| 1 | 2 |", u"a  \u00B7  b\n\n1  \u00B7  2\n"},
      {u"---", u"\n"},
      {u"<!-- parte 1 di 2 -->\nText", u"Text\n"},
      {u"<!-- c --> kept\nText", u"kept\nText\n"},
      {u"x\n\n\n\n\ny  ", u"x\n\ny\n"},
      {u"[PERSONA_1] e [IBAN_2]", u"[PERSONA_1] e [IBAN_2]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(markdownToPlain(c.markdown), c.plain);
}
