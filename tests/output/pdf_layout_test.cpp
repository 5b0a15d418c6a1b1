/*
 * Checks how text is broken into lines for a PDF page, and the character codes and widths this
 * rests on. Wrapping is first tested with a made-up font of equal widths, where the expected
 * breaks can be counted by hand, then with Helvetica's widths, where two properties are checked
 * instead: no line is too wide, and no line could have taken the next word.
 */
#include "output/pdf_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "output/helvetica_metrics.h"

namespace tarvela {
namespace {

// A font where every character is one em wide: at 10.5 points, 46
// characters take 483 points and fit the 483.28-point text width; 47 do not.
std::vector<std::string> layoutInEms(const std::u16string& text) {
  // Indexed by UTF-16 unit, with 1000 of 1000 units per em for each. Static, so the 65,536 entries
  // are built once.
  static const std::vector<uint16_t> advances(0x10000, 1000);
  // The lines come back as views, so this buffer has to outlive the loop that copies them into
  // strings.
  std::u16string expanded;
  std::vector<std::string> out;
  for (std::u16string_view line : layoutPdfLines(text, advances, 1000, expanded)) out.push_back(toUtf8(line));
  return out;
}

std::string repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(LayoutPdfLines, WrapsAtTheTextWidth) {
  const std::string a46 = repeat("a", 46);
  const std::string words = repeat("abc ", 20);  // 11 words make 43 characters, 12 make 47
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // Worked examples: 20 short words split into 11 and 9. The 50 letters after "ab" don't fit
  // beside it, so they start a new line and are cut into 46 and 4. White space at a break is
  // dropped, so 44 letters and 10 spaces leave no empty line behind. In the last case the literal
  // is split because b would be read as part of the \xA0 escape.
  const Case cases[] = {
      {"empty text: no lines", "", {}},
      {"one empty line", "\n", {""}},
      {"the final line break ends the last line", "uno\n", {"uno"}},
      {"blank lines stay", "uno\n\ndue\n", {"uno", "", "due"}},
      {"a line of only white space is empty", "   \t \n", {""}},
      {"tabs become four spaces and indentation stays", "\t\tx\n", {"        x"}},
      {"CR LF and lone CR end lines too", "a\r\nb\rc\r\n", {"a", "b", "c"}},
      {"exactly the width", a46, {a46}},
      {"one more character breaks the word", a46 + "b", {a46, "b"}},
      {"a long word over three lines", repeat("x", 100), {repeat("x", 46), repeat("x", 46), repeat("x", 8)}},
      {"words move to the next line whole", words,
       {repeat("abc ", 10) + "abc", repeat("abc ", 8) + "abc"}},
      {"a word that overflows after a short one", "ab " + repeat("c", 50), {"ab", repeat("c", 46), "cccc"}},
      {"trailing spaces that overflow make no empty line", repeat("a", 44) + repeat(" ", 10) + "\nz",
       {repeat("a", 44), "z"}},
      {"a wide white-space run in the middle is dropped", "a" + repeat(" ", 60) + "b", {"a", "b"}},
      {"indentation wider than the page is dropped", repeat(" ", 50) + "b", {"b"}},
      {"non-breaking space is white space too", "a\xC2\xA0" "b", {"a\xC2\xA0" "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(layoutInEms(u16(c.text)), c.lines) << c.name;
}

TEST(LayoutPdfLines, NeverSplitsASurrogatePair) {
  // 45 characters then a pair (two units, two ems): the pair goes whole to
  // the next line.
  const std::string pair = "\xF0\x9F\x98\x80";
  // The first unit of the pair alone would fit as the 46th, so a break decided unit by unit would
  // cut the character in two.
  EXPECT_EQ(layoutInEms(u16(repeat("a", 45) + pair)), (std::vector<std::string>{repeat("a", 45), pair}));
}

// With Helvetica's own widths: every line fits, and the next word would not
// have fitted on it.
TEST(LayoutPdfLines, FillsLinesGreedilyWithHelveticaWidths) {
  std::vector<uint16_t> advances(0x10000);
  // The table has one entry for each UTF-16 unit; characters that Helvetica's encoding lacks get
  // 0.
  for (char32_t c = 0; c < 0x10000; ++c) advances[c] = helveticaAdvance(c);
  auto width = [&](std::u16string_view text) {
    double units = 0;
    for (char16_t c : text) units += advances[c];
    return units * kPdfFontSize / kHelveticaUnitsPerEm;
  };
  // Mixes very wide and very narrow letters. It has to end with a space, because the joined text
  // below gets one after each line, the last included.
  const std::u16string text =
      u16(repeat("Il Conduttore si obbliga a versare il canone entro il giorno cinque di ogni mese; le spese "
                 "condominiali (€ 150,00) sono ripartite secondo le tabelle millesimali WWW iiii. ",
                 12));
  std::u16string expanded;
  const std::vector<std::u16string_view> lines = layoutPdfLines(text, advances, kHelveticaUnitsPerEm, expanded);
  ASSERT_GT(lines.size(), 10u);
  std::u16string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(width(lines[i]), kPdfTextWidth) << i;
    if (i + 1 < lines.size()) {
      const std::u16string_view next = lines[i + 1].substr(0, lines[i + 1].find(u' '));
      // If the next line's first word still fitted here after a space, the line was broken too
      // early.
      EXPECT_GT(width(std::u16string(lines[i]) + u" " + std::u16string(next)), kPdfTextWidth) << i;
    }
    joined += std::u16string(lines[i]) + u" ";
  }
  // Equality shows that a break replaced exactly one space and that no text was lost or repeated.
  EXPECT_EQ(joined, text);
}

TEST(HelveticaMetrics, EncodesWinAnsiOnly) {
  // 0 means that the character has no code. Codes from 0x80 to 0x9F hold characters such as € and
  // ’, whose Unicode values lie elsewhere, so the code points 0x81 and 0x9D themselves give 0.
  const std::pair<char32_t, int> codes[] = {
      {U'A', 0x41}, {U'~', 0x7E}, {0xA0, 0xA0}, {U'é', 0xE9}, {U'ÿ', 0xFF}, {U'€', 0x80}, {U'’', 0x92},
      {U'Ÿ', 0x9F}, {U'ž', 0x9E}, {U'\t', 0}, {U'\r', 0}, {0x7F, 0}, {0x81, 0}, {0x9D, 0}, {U'Ł', 0},
      {U'Ω', 0},    {0x1F600, 0},
  };
  for (const auto& [c, code] : codes) EXPECT_EQ(winAnsiCode(c), code) << static_cast<unsigned>(c);
  // Widths are in thousandths of an em, and a character without a code, such as Ł, has width 0.
  const std::pair<char32_t, int> widths[] = {{U' ', 278}, {U'W', 944}, {U'i', 222}, {U'@', 1015},
                                             {U'€', 556}, {U'—', 1000}, {U'ÿ', 500}, {U'Ł', 0}};
  for (const auto& [c, width] : widths) EXPECT_EQ(helveticaAdvance(c), width) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace tarvela
