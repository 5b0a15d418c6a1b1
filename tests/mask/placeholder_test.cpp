/*
 * Tests of how placeholders are recognised, from strict to lenient. The strict parser takes one
 * exact form for a given code, the lenient functions also accept aliases, other brackets and
 * changed spelling, and the pattern finds well-formed codes without checking that they are known.
 * Tables pair each input with its result, and positions count UTF-16 units with an exclusive end.
 */
#include "mask/placeholder.h"

#include <gtest/gtest.h>

#include "core/utf.h"

namespace tarvela::mask {
namespace {

TEST(ParsePlaceholder, AcceptsOnlyExactFormsWithinRange) {
  struct Case {
    const char* text;
    const char* code;
    // Empty when the text must be refused. Numbers run from 1 to 1,000,000 without leading zeros,
    // the whole string must match, and the code must be equal, not just a prefix: [RGNR_7] is no
    // RG.
    std::optional<int> number;
  } cases[] = {
      {"[PERSONA_1]", "PERSONA", 1},     {"[CF_1000000]", "CF", 1000000}, {"[CF_1000001]", "CF", std::nullopt},
      {"[CF_01]", "CF", std::nullopt},   {"[CF_0]", "CF", std::nullopt},  {"[CF_12345678]", "CF", std::nullopt},
      {"[CF_1]", "PIVA", std::nullopt},  {"[cf_1]", "CF", std::nullopt},  {"[CF_1] ", "CF", std::nullopt},
      {"[CF 1]", "CF", std::nullopt},    {"CF_1", "CF", std::nullopt},    {"[CF_]", "CF", std::nullopt},
      {"[RGNR_7]", "RG", std::nullopt},  {"[RG_7]", "RG", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parsePlaceholder(u16(c.text), c.code), c.number) << c.text << " " << c.code;
  }
}

// Names are mapped to their code, but digits are kept as written: "[persona_01]" gives
// [PERSONA_01], a form the strict parser refuses for its leading zero.
TEST(CanonicalPlaceholder, ToleratesWhatAssistantsDoToPlaceholders) {
  struct Case {
    const char* text;
    const char* canonical;  // nullptr: no placeholder-like text, or a name that is no alias
  } cases[] = {
      {"[PERSONA_2]", "[PERSONA_2]"},
      {"[persona 2]", "[PERSONA_2]"},
      {"{Person-2}", "[PERSONA_2]"},
      {"\\[PERSONA\\_2\\]", "[PERSONA_2]"},
      {"[PERSONA2]", "[PERSONA_2]"},
      {"[ NAME_2 ]", "[PERSONA_2]"},
      {"PERSONA_2", "[PERSONA_2]"},
      {"person-2", "[PERSONA_2]"},
      {"vedi persons_2.", "[PERSONA_2]"},
      {"[Codice Fiscale 4]", "[CF_4]"},
      {"[Partita_IVA-3]", "[PIVA_3]"},
      {"{license plate 9}", "[TARGA_9]"},
      {"società_5", "[SOCIETA_5]"},
      {"[persona_01]", "[PERSONA_01]"},
      {"[Nota 3]", nullptr},
      {"{Figure 2}", nullptr},
      {"[PERSONA_2", "[PERSONA_2]"},  // no closing bracket: only the bare form inside matches
      {"[Nota 2", nullptr},
      {"xPERSONA_2", nullptr},    // bare form needs a word boundary before
      {"PERSONA_2x", nullptr},    // and after
      {"NOTA_2", nullptr},        // bare form takes aliases only
      {"nessun segnaposto", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = canonicalPlaceholder(u16(c.text));
    if (c.canonical) {
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(toUtf8(*got), c.canonical) << c.text;
    } else {
      EXPECT_FALSE(got.has_value()) << c.text;
    }
  }
}

TEST(ForEachPlaceholderLike, ReportsUnknownNamesAndPositionsLeftToRight) {
  const std::u16string text = u16("[Nota 3] e {Persona 1}, poi CF-22 fine");
  std::vector<PlaceholderLike> found;
  forEachPlaceholderLike(text, [&](const PlaceholderLike& p) {
    found.push_back(p);
    // Returning true asks for the next match.
    return true;
  });
  ASSERT_EQ(found.size(), 3u);
  // [Nota 3] is reported though its name is no alias, so callers must check known() before relying
  // on a canonical form.
  EXPECT_FALSE(found[0].known());
  EXPECT_EQ(found[0].start, 0u);
  EXPECT_EQ(found[0].end, 8u);
  EXPECT_EQ(toUtf8(found[1].canonical), "[PERSONA_1]");
  EXPECT_EQ(toUtf8(text.substr(found[2].start, found[2].end - found[2].start)), "CF-22");
  EXPECT_EQ(toUtf8(found[2].canonical), "[CF_22]");
}

TEST(PlaceholderPattern, FindsAnyCodeAndDigits) {
  const auto matches = placeholderPattern().findAll(u16("[PERSONA_01] [XYZ_9] [Cf_1] [CF_1]"));
  // [Cf_1] is left out for its lower-case letter, while the unknown XYZ and the leading zero in 01
  // are accepted. [PERSONA_01] takes 12 units and the space one, so the second match starts at 13.
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[1].start, 13u);
}

}  // namespace
}  // namespace tarvela::mask
