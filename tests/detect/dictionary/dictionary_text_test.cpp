// The additional entries as the user types them: one per line, an optional
// category after "=", everything else kept as plain text or ignored.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/dictionary/dictionary_text.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// A UTF-8 counterpart of DictionaryEntry with a defaulted comparison, so that whole lists can be
// compared in one expectation.
struct Entry {
  std::string term;
  std::string type;
  bool operator==(const Entry&) const = default;
};

// Keeps the parser's order and drops nothing, so an entry with an empty term remains visible to
// the tests.
std::vector<Entry> parsed(std::u16string_view text) {
  std::vector<Entry> out;
  for (const DictionaryEntry& e : parseDictionary(text)) out.push_back({toUtf8(e.term), e.type});
  return out;
}

}  // namespace

TEST(ParseDictionary, ReadsOneEntryPerLineWithAnOptionalCategory) {
  struct Case {
    const char* name;
    const char16_t* text;
    std::vector<Entry> entries;
  };
  // The second piece alone decides the category: in "a=b=PERSONA" it is "b", which is no code, so
  // the entry is reserved and the third piece has no effect. A blank line gives no entry, but a
  // line with "=" does, even when its term is empty.
  const std::vector<Case> cases = {
      {"term alone is reserved", u"Progetto Aurora", {{"Progetto Aurora", "RISERVATO"}}},
      {"category in any case", u"Acme Group=societa", {{"Acme Group", "SOCIETA"}}},
      {"spaces around both pieces", u"  Mario Bianchi  =  PERSONA ", {{"Mario Bianchi", "PERSONA"}}},
      {"unknown category", u"Acme Group=FOO", {{"Acme Group", "RISERVATO"}}},
      {"accented look-alike is no code", u"Acme=SOCIETÀ", {{"Acme", "RISERVATO"}}},
      {"empty category", u"Acme=", {{"Acme", "RISERVATO"}}},
      {"empty term", u"=PERSONA", {{"", "PERSONA"}}},
      {"equals alone", u"=", {{"", "RISERVATO"}}},
      {"further pieces ignored", u"a=b=PERSONA", {{"a", "RISERVATO"}}},
      {"third piece after a code", u"Verdi=PERSONA=LUOGO", {{"Verdi", "PERSONA"}}},
      {"empty and blank lines", u"\n   \n\t\nRossi\n\n", {{"Rossi", "RISERVATO"}}},
      {"windows line ends", u"Rossi=PERSONA\r\nBianchi\r\n", {{"Rossi", "PERSONA"}, {"Bianchi", "RISERVATO"}}},
      {"no-break spaces trimmed", u"\u00a0Rossi\u00a0", {{"Rossi", "RISERVATO"}}},
      {"pattern characters kept", u"(a+b)*[x]", {{"(a+b)*[x]", "RISERVATO"}}},
      {"placeholder kept as text", u"[PERSONA_1]", {{"[PERSONA_1]", "RISERVATO"}}},
      {"every code", u"x=cf\ny=iban\nz=rgnr", {{"x", "CF"}, {"y", "IBAN"}, {"z", "RGNR"}}},
      {"nothing", u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(c.text), c.entries) << c.name;
}

// The long term stands between a short line and a category, so a cut would show either in its
// length or in a lost PERSONA.
TEST(ParseDictionary, KeepsAVeryLongLineWhole) {
  const std::u16string term(100000, u'x');
  const std::vector<Entry> entries = parsed(u"breve\n" + term + u"=PERSONA\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].term.size(), 100000u);
  EXPECT_EQ(entries[1].type, "PERSONA");
}

TEST(TrimmedLines, DropsEmptyLinesAndTrims) {
  // Only the ends of a line are trimmed: the space inside "a b" stays, and the carriage return
  // before a line feed goes with the other white space.
  const std::vector<std::u16string> expected = {u"a b", u"c"};
  EXPECT_EQ(trimmedLines(u" a b \n\n\t\nc\r\n"), expected);
  EXPECT_TRUE(trimmedLines(u"").empty());
}
