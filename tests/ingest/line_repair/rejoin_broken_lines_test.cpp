#include "ingest/line_repair/rejoin_broken_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "core/regex.h"
#include "core/utf.h"

namespace tarvela {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

TEST(RejoinBrokenLines, JoinsAddressesAndHyphenatedWords) {
  const Case cases[] = {
      // An address whose domain is cut after a few letters.
      {"scrivere a mario.rossi@stud\nio-legale.it entro", "scrivere a mario.rossi@studio-legale.it entro"},
      // Cut after a complete label with its dot, spaces around the break.
      {"PEC: ufficio@pec. \t\n  avvocati.roma.it", "PEC: ufficio@pec.avvocati.roma.it"},
      // Cut after a hyphen of the domain.
      {"info@studio-\nrossi.com", "info@studio-rossi.com"},
      // Cut right after the @.
      {"anna@\nesempio.it", "anna@esempio.it"},
      // Hyphenated words, accented letters included.
      {"infor-\nmazione", "informazione"},
      {"perch\u00e9-  \n \u00e8", "perch\u00e9\u00e8"},
      {"la re-\nsponsabilit\u00e0 e la cit-\nt\u00e0", "la responsabilit\u00e0 e la citt\u00e0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf8(rejoinBrokenLines(u16(c.input))), c.expected) << c.input;
  }
}

TEST(RejoinBrokenLines, LeavesOtherBreaksAlone) {
  const char* unchanged[] = {
      "Milano-\nRoma",                       // capital after the hyphen
      "pagina 3-\n4",                        // digits are not letters
      "Art. 1 -\nOggetto",                   // hyphen after a space
      "mario@studio\nlegale",                // the continuation has no top-level label
      "mario@studio\nlegale.i",              // a one-letter top-level label
      "scrivere a\nesempio.it",              // no address before the break
      "infor-\n\nmazione",                   // a blank line is a paragraph break
      "",
  };
  for (const char* text : unchanged) {
    EXPECT_EQ(toUtf8(rejoinBrokenLines(u16(text))), text) << text;
  }
}

TEST(RejoinBrokenLines, AddressIsRepairedBeforeHyphenation) {
  // The domain part "-\nrossi" would also look like a hyphenated word; the
  // address rule runs first and keeps its hyphen.
  EXPECT_EQ(toUtf8(rejoinBrokenLines(u"a.b@studio-\nrossi.it e bel-\nlo")), "a.b@studio-rossi.it e bello");
}

// The repair is a scan written for speed; the two patterns as written,
// replaced left to right, are the reference it must equal on random texts
// made of the characters they look at.
TEST(RejoinBrokenLines, EqualsThePatternsOnRandomText) {
  static const Regex email(
      "(?<![A-Za-z0-9._%+-])([A-Za-z0-9._%+-]+@(?:[A-Za-z0-9-]+\\.)*[A-Za-z0-9-]*[.-]?)"
      "[ \\t]*\\n[ \\t]*([A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})");
  static const Regex hyphen("([a-z\\u00E0-\\u00FF])-[ \\t]*\\n[ \\t]*([a-z\\u00E0-\\u00FF])");
  const std::u16string_view alphabet[] = {u"a", u"b", u"\u00E8", u"Z", u"7", u"-", u".", u"@", u"_", u"%", u"+",
                                          u" ", u"\t", u"\n", u"it", u"com", u"x@", u"\u00C0", u"\xD800", u"!"};
  // Shapes where one join takes characters another could have used.
  const std::u16string_view dense[] = {u"a", u"b", u"-", u"\n", u"@", u".", u"it", u" "};
  const char16_t* const chained[] = {u"ab-\nc-\nde", u"a@b\nc.it@d\ne.com", u"x@y-\nz.it-\nab", u"a-\nb@c\nd.it"};
  auto check = [&](const std::u16string& text) {
    const std::u16string expected = hyphen.replaceAll(email.replaceAll(text, u"$1$2"), u"$1$2");
    ASSERT_EQ(rejoinBrokenLines(text), expected) << toUtf8(text);
  };
  for (const char16_t* text : chained) check(text);
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (size_t i = 0, n = 1 + random() % 24; i < n; ++i) text += alphabet[random() % std::size(alphabet)];
    check(text);
    text.clear();
    for (size_t i = 0, n = 1 + random() % 16; i < n; ++i) text += dense[random() % std::size(dense)];
    check(text);
  }
}

}  // namespace
}  // namespace tarvela
