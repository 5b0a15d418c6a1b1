/*
 * Checks the conversions between UTF-16 and byte encodings, setting the strict decoders, which
 * return no value on malformed input, against the lenient conversions, which put U+FFFD in its
 * place.
 */
#include "core/utf.h"

#include <gtest/gtest.h>

using namespace tarvela;

TEST(Utf, RoundTripsEveryPlaneThroughUtf8) {
  std::u16string text = u"a\u00E8\u20AC\U0001F600z";
  EXPECT_EQ(toUtf8(text), "a\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
}

TEST(Utf, LoneSurrogatesBecomeReplacementInUtf8Only) {
  std::u16string text = u"x";
  text += static_cast<char16_t>(0xD800);
  text += u"y";
  text += static_cast<char16_t>(0xDC00);
  EXPECT_EQ(toUtf8(text), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
  // The high surrogate at index 1 is followed by y, so it counts as one unit and not as half of a
  // pair.
  EXPECT_EQ(codePointAt(text, 1).units, 1);
}

TEST(Utf, StrictUtf8RejectsWhatLenientReplaces) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},         {"\xC3\xA8", true},      {"\xC0\xAF", false} /* overlong */,
      {"\xED\xA0\x80", false} /* encoded surrogate */,  {"\xF4\x90\x80\x80", false} /* > U+10FFFF */,
      {"\xE2\x82", false} /* truncated */,               {"\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeUtf8Strict(c.bytes).has_value(), c.valid) << c.bytes;
    EXPECT_FALSE(fromUtf8(c.bytes).empty());
  }
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(fromUtf8("a\xFF" "b"), u"a\uFFFDb");
}

TEST(Utf, StrictUtf16ChecksPairsAndLength) {
  // The length is given because a plain literal would end at its first NUL. The flag selects
  // big-endian order: false reads the bytes a, 0 as U+0061, and true reads 0, a as the same
  // character.
  EXPECT_EQ(decodeUtf16Strict(std::string("a\0\xE8\0", 4), false), u"a\u00E8");
  EXPECT_EQ(decodeUtf16Strict(std::string("\0a\0\xE8", 4), true), u"a\u00E8");
  EXPECT_EQ(decodeUtf16Strict(std::string("\x3D\xD8\x00\xDE", 4), false), u"\U0001F600");
  EXPECT_FALSE(decodeUtf16Strict(std::string("\x3D\xD8" "a\0", 4), false));  // lone high
  EXPECT_FALSE(decodeUtf16Strict(std::string("\x00\xDE", 2), false));        // lone low
  EXPECT_FALSE(decodeUtf16Strict(std::string("abc", 3), false));             // odd length
}

TEST(Utf, Windows1252MapsTheWholeByteRange) {
  EXPECT_EQ(decodeWindows1252("\x80\x93\x94\xE0"), u"\u20AC\u201C\u201D\u00E0");
  // The five unassigned bytes keep their own values.
  EXPECT_EQ(decodeWindows1252("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D");
}
