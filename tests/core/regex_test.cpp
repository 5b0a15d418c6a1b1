#include "core/regex.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/utf.h"

using namespace tarvela;

namespace {

struct Case {
  const char* pattern;
  unsigned flags;
  std::u16string subject;
  long start;  // -1: no match
  long end;
};

}  // namespace

TEST(Regex, SemanticsTable) {
  const Case cases[] = {
      // \s is the ECMAScript set: no-break space, BOM, Zs and line separators, not NEL.
      {"a\\sb", 0, u"a\u00A0b", 0, 3},
      {"a\\sb", 0, u"a\uFEFFb", 0, 3},
      {"a\\sb", 0, u"a\u2003b", 0, 3},
      {"a\\sb", 0, u"a\u2028b", 0, 3},
      {"a\\sb", 0, u"a\u0085b", -1, -1},
      {"a[\\s,]b", 0, u"a\u00A0b", 0, 3},
      {"\\S+", 0, u"  x\u00A0", 2, 3},
      // \d \w \b are ASCII-only.
      {"\\d", 0, u"\u0663", -1, -1},
      {"\\w+", 0, u"\u00E8ab", 1, 3},
      {"\\bab", 0, u"\u00E8ab", 1, 3},
      // . stops at LF, CR, U+2028, U+2029 but not at other controls.
      {"a.b", 0, u"a\nb", -1, -1},
      {"a.b", 0, u"a\u2029b", -1, -1},
      {"a.b", 0, u"a\u0085b", 0, 3},
      {"a.b", Regex::kDotAll, u"a\nb", 0, 3},
      // $ only at the very end, ^ only at the start, unless multiline.
      {"a$", 0, u"a\n", -1, -1},
      {"^b", 0, u"a\nb", -1, -1},
      {"^b$", Regex::kMultiline, u"a\nb\nc", 2, 3},
      // Unicode simple case folding.
      {"citt\u00E0", Regex::kIgnoreCase, u"CITT\u00C0", 0, 5},
      {"s", Regex::kIgnoreCase, u"\u017F", 0, 1},
      {"\\p{Lu}", Regex::kIgnoreCase, u"a", -1, -1},
      // Property classes, \u escapes, offsets in UTF-16 units.
      {"\\p{L}+", 0, u"\U0001D400x", 0, 3},
      {"\\u00e8", 0, u"x\u00E8", 1, 2},
      {"\\u{1F600}", 0, u"a\U0001F600", 1, 3},
      // Look-behind written as fixed-length alternatives.
      {"(?<=\\(0\\)|\\(0\\)\\s)\\d+", 0, u"(0) 12", 4, 6},
      {"(?<=\\(0\\)|\\(0\\)\\s)\\d+", 0, u"(0)12", 3, 5},
  };
  for (const auto& c : cases) {
    Regex re(c.pattern, c.flags);
    auto m = re.search(c.subject);
    if (c.start < 0) {
      EXPECT_FALSE(m) << c.pattern;
    } else {
      ASSERT_TRUE(m) << c.pattern;
      EXPECT_EQ(static_cast<long>(m->start), c.start) << c.pattern;
      EXPECT_EQ(static_cast<long>(m->end), c.end) << c.pattern;
    }
  }
}

TEST(Regex, GlobalStickyAndGroups) {
  Regex re("(?<num>\\d+)(x)?");
  std::u16string s = u"a1 22x 333";
  auto all = re.findAll(s);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].group(s, re.groupIndex("num")), u"22");
  EXPECT_TRUE(all[1].matched(2));
  EXPECT_FALSE(all[0].matched(2));
  EXPECT_EQ(all[2].groupStart(1), 7u);
  EXPECT_FALSE(re.matchAt(s, 0));
  EXPECT_TRUE(re.matchAt(s, 1));
  EXPECT_EQ(re.search(s, 2)->start, 3u);
  EXPECT_EQ(re.groupIndex("missing"), -1);
}

// A sticky match sees the text before its position (look-behind), accepts
// lone surrogates around it, and finds exactly what a search finds when that
// search's match begins at the same position.
TEST(Regex, StickyMatchAgreesWithSearchEverywhere) {
  Regex re("(?<![A-Za-z])[A-Z]{2}\\d{2}(?!\\d)");
  std::u16string s;
  for (int i = 0; i < 2000; ++i) s += u"xIT60 IT601 \xD800IT60\xDC00 aIT60 ";
  size_t agreed = 0, found = 0;
  for (size_t p = 0; p <= s.size(); ++p) {
    auto sticky = re.matchAt(s, p);
    auto searched = re.search(s, p);
    bool same = searched && searched->start == p;
    EXPECT_EQ(sticky.has_value(), same) << p;
    if (sticky && same) {
      EXPECT_EQ(sticky->end, searched->end);
      ++found;
    }
    agreed += sticky.has_value() == same;
  }
  EXPECT_EQ(agreed, s.size() + 1);
  EXPECT_EQ(found, 2000u);  // only "IT60" between the lone surrogates
  EXPECT_FALSE(re.matchAt(s, s.size() + 1));
}

TEST(Regex, EmptyMatchesAdvanceByWholeCodePoints) {
  Regex re("x*");
  std::u16string s = u"\U0001F600x";
  auto all = re.findAll(s);
  ASSERT_EQ(all.size(), 3u);  // before the emoji, "x", at the end
  EXPECT_EQ(all[1].start, 2u);
  EXPECT_EQ(all[2].start, 3u);
}

TEST(Regex, ReplaceTemplatesAndCallbacks) {
  Regex re("(?<w>[a-z]+)-(\\d)");
  EXPECT_EQ(re.replaceAll(u"ab-1 cd-2", u"$2:$<w>[$&]$$"), u"1:ab[ab-1]$ 2:cd[cd-2]$");
  EXPECT_EQ(re.replaceAll(u"ab-1", [](const Regex::Match& m) { return std::u16string(m.end - m.start, u'*'); }),
            u"****");
}

TEST(Regex, InvalidSubjectsAndPatterns) {
  std::u16string s = u"ab";
  s.insert(s.begin() + 1, static_cast<char16_t>(0xDC00));
  Regex letters("\\p{L}+");
  auto all = letters.findAll(s);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].start, 2u);
  EXPECT_THROW(Regex("(?<=a+)b"), Failure);
  EXPECT_THROW(Regex("[\\S]"), Failure);
  try {
    Regex("(");
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailureKind::PatternUnsupported);
  }
}

TEST(Regex, RunawayBacktrackingIsNoMatchNotAHang) {
  Regex re("(a+)+$");
  std::u16string s(5000, u'a');
  s += u'b';
  EXPECT_FALSE(re.test(s));
}

TEST(Regex, FindAllStaysLinearOnLongSubjects) {
  Regex re("\\d{3}");
  std::u16string s;
  for (int i = 0; i < 200000; ++i) s += u"ab 123 ";
  EXPECT_EQ(re.findAll(s).size(), 200000u);
}
