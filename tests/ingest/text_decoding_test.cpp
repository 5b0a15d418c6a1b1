#include "ingest/text_decoding.h"

#include <gtest/gtest.h>

#include "core/failure.h"

using namespace tarvela;

TEST(DecodeText, EncodingsGiveTheSameText) {
  const std::u16string expected = u"Citt\u00E0 \u20AC \U0001F600";
  const std::string utf8 = "Citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t c : expected) {
    le += static_cast<char>(c & 0xFF), le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8), be += static_cast<char>(c & 0xFF);
  }
  EXPECT_EQ(decodeText(utf8), expected);
  EXPECT_EQ(decodeText("\xEF\xBB\xBF" + utf8), expected);
  EXPECT_EQ(decodeText(le), expected);
  EXPECT_EQ(decodeText(be), expected);
}

TEST(DecodeText, FallbacksAndFailures) {
  // Not UTF-8: windows-1252, undefined bytes included.
  EXPECT_EQ(decodeText("perch\xE8 \x80 \x93x\x94 \x81"), u"perch\u00E8 \u20AC \u201Cx\u201D \u0081");
  // UTF-16 without a byte-order mark is read as UTF-8 and keeps its zero characters.
  EXPECT_EQ(decodeText(std::string("a\0b\0", 4)), std::u16string(u"a\0b\0", 4));
  // A second byte-order mark after the consumed one is removed too; a third stays.
  EXPECT_EQ(decodeText("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFx"), u"\uFEFFx");
  // Invalid UTF-16 ends decoding.
  EXPECT_THROW(decodeText(std::string("\xFF\xFE\x00\xD8", 4)), Failure);
  EXPECT_EQ(decodeText(""), u"");
}

TEST(SplitFormFeedPages, EveryFormFeedStartsAPage) {
  EXPECT_EQ(splitFormFeedPages(u"a\fb\fc"), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(splitFormFeedPages(u"a\fb\f"), (std::vector<std::u16string>{u"a", u"b", u""}));
  EXPECT_EQ(splitFormFeedPages(u""), (std::vector<std::u16string>{u""}));
}
