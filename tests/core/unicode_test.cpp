/*
 * Checks normalisation, case mapping and character classes on short strings whose results can be
 * worked out by hand, including text that is not valid UTF-16.
 */
#include "core/unicode.h"

#include <gtest/gtest.h>

#include "core/utf.h"

using namespace tarvela;

TEST(Unicode, NormalisationForms) {
  EXPECT_EQ(unicode::nfc(u"e\u0301"), u"\u00E9");
  EXPECT_EQ(unicode::nfd(u"\u00E9"), u"e\u0301");
  EXPECT_EQ(unicode::nfkd(u"\uFB01"), u"fi");
  EXPECT_EQ(unicode::stripMarks(u"Citt\u00E0 Nicol\u00F2"), u"Citta Nicolo");
}

TEST(Unicode, FullCaseMappingsMayGrow) {
  // Upper case can need more room than its source: the six letters of straße become the seven of
  // STRASSE.
  EXPECT_EQ(unicode::toUpper(u"stra\u00DFe citt\u00E0"), u"STRASSE CITT\u00C0");
  EXPECT_EQ(unicode::toLower(u"\u00C0NCORA"), u"\u00E0ncora");
  EXPECT_EQ(unicode::foldCase(u"\u017F"), u"s");
}

TEST(Unicode, LoneSurrogatesPassThrough) {
  std::u16string bad = u"a";
  bad += static_cast<char16_t>(0xD800);
  EXPECT_EQ(unicode::nfc(bad), bad);
  // Two units in and two out: the unpaired surrogate is neither dropped nor expanded.
  EXPECT_EQ(unicode::toUpper(bad).size(), 2u);
}

TEST(Unicode, CategoriesAndEcmaWhiteSpace) {
  EXPECT_TRUE(unicode::isLetter(U'\u00E8'));
  EXPECT_TRUE(unicode::isUpper(U'\u00C0'));
  EXPECT_TRUE(unicode::isMark(U'\u0301'));
  EXPECT_TRUE(unicode::isNumber(U'\u00B2'));
  for (char32_t ws : {U'\t', U'\v', U'\f', U' ', U'\u00A0', U'\uFEFF', U'\u2003', U'\n', U'\r', U'\u2028', U'\u2029'}) {
    EXPECT_TRUE(unicode::isWhiteSpace(ws)) << static_cast<int>(ws);
  }
  EXPECT_FALSE(unicode::isWhiteSpace(U'\u0085'));
  EXPECT_FALSE(unicode::isWhiteSpace(U'\u200B'));
}
