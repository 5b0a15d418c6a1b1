/*
 * Feeds positioned fragments to the line builder and compares the resulting page text, then checks
 * the character count that decides whether a page is thin. Fragments are given as {x, y, text},
 * with y growing upwards.
 */
#include "ingest/pdf/page_lines.h"

#include <gtest/gtest.h>

#include "core/utf.h"
#include "ingest/pdf/page_text.h"

namespace tarvela {
namespace {

std::string linesOf(const std::vector<TextFragment>& fragments) { return toUtf8(pageTextFromFragments(fragments)); }

TEST(PageLines, GroupsFragmentsByBaseline) {
  struct Case {
    const char* name;
    std::vector<TextFragment> fragments;
    const char* expected;
  };
  // The gap must be below 2.5 to share a line, measured from the line's first fragment and not
  // from its latest. With y at 100, 102 and 104, Due joins Uno, but Tre is 4 away from Uno and
  // starts its own line although it is only 2 from Due.
  const Case cases[] = {
      {"2.4 apart is one line", {{72, 720, u"Alfa"}, {140, 717.6, u"Beta"}}, "Alfa Beta"},
      {"2.5 apart are two lines", {{72, 680, u"Gamma"}, {140, 677.5, u"Delta"}}, "Gamma\nDelta"},
      {"a line keeps the y of its first fragment",
       {{72, 100, u"Uno"}, {200, 102, u"Due"}, {330, 104, u"Tre"}},
       "Tre\nUno Due"},
      {"right to left is put back in order", {{300, 580, u"destra"}, {72, 580, u"sinistra"}}, "sinistra destra"},
      {"equal x keeps arrival order", {{72, 50, u"a"}, {72, 50, u"b"}}, "a b"},
      {"lines go top to bottom", {{72, 100, u"basso"}, {72, 700, u"alto"}, {72, 400, u"centro"}},
       "alto\ncentro\nbasso"},
      {"white space collapses and trims", {{72, 50, u"  due\t spazi "}, {90, 50, u"\u00a0e fine"}},
       "due spazi e fine"},
      {"empty fragments are ignored", {{72, 540, u""}, {72, 540, u"Riga"}}, "Riga"},
      {"a blank fragment leaves an empty line", {{72, 700, u"sopra"}, {72, 600, u"   "}, {72, 500, u"sotto"}},
       "sopra\n\nsotto"},
      {"no fragments", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.fragments), c.expected) << c.name;
}

TEST(PageText, ThinPageHasFewerThan25NonWhiteSpaceCharacters) {
  struct Case {
    std::u16string text;
    bool thin;
  };
  // The last text has 23 letters and one emoji; its surrogate pair adds 2 units, which makes 25
  // and so not thin.
  const Case cases[] = {
      {u"", true},
      {u"abcdefghijklmnopqrstuvwx", true},                        // 24
      {u"abcdefghijklmnopqrstuvwxy", false},                      // 25
      {u" abcd efgh\tijkl\nmnop\u00a0qrst\u2028uvwx \ufeff", true},  // 24, spread by white space
      {u"abcdefghijklmnopqrstuvw\U0001F600", false},              // a pair counts as two units
  };
  for (const Case& c : cases) EXPECT_EQ(isThinPage(c.text), c.thin) << toUtf8(c.text);
  // The no-break space and the ideographic space are skipped like ASCII ones, which leaves a, b
  // and c.
  EXPECT_EQ(nonWhiteSpaceLength(u" a\u00a0b\u3000c\n"), 3u);
}

}  // namespace
}  // namespace tarvela
