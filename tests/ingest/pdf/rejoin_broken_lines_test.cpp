#include "ingest/pdf/rejoin_broken_lines.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvela
