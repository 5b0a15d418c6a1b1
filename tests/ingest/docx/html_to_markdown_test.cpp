/*
 * Checks the rewriting of HTML into Markdown, mainly through a table of named input and output
 * pairs that run as separate tests. Direct tests then cover what the table cannot express: the
 * flag that holds back entity decoding for nested content, the order in which entities are
 * decoded, and very large inputs. The pairs call htmlToMarkdown without the flag and so take its
 * default, which decodes entities.
 */
#include "ingest/docx/html_to_markdown.h"

#include <gtest/gtest.h>

#include "core/utf.h"
#include "ingest/docx/html_entities.h"

namespace tarvela {
namespace {

struct Case {
  // Serves as the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* html;
  const char* markdown;
};

class HtmlToMarkdown : public ::testing::TestWithParam<Case> {};

TEST_P(HtmlToMarkdown, Rewrites) {
  EXPECT_EQ(toUtf8(htmlToMarkdown(u16(GetParam().html))), GetParam().markdown);
}

// The first row of a table becomes the header even when it has no th cells, and the separator
// follows that row's own cell count. An item's data-tarvela-number holder supplies its label and
// overrides position and bullet alike: two holders with "5." and "6." give 5 and 6, not 1 and 2.
// In a heading the holder is dropped. For a nested list the inner item B loses its marker and the
// outer items turn into bullets.
const Case kCases[] = {
    // Tables
    {"TableWithHeaderRow", "<p>x</p><table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table><p>y</p>",
     "x\n\n|A|B|\n|-|-|\n|1|2|\n\ny"},
    {"CellParagraphsJoinedAndPipeEscaped", "<table><tr><td><p>one</p><p>two</p></td><td>a | b</td></tr></table>",
     "|one two|a \\| b|\n|-|-|"},
    {"RowsKeepTheirOwnCellCount", "<table><tr><td>a</td></tr><tr><td>b</td><td>c</td></tr></table>", "|a|\n|-|\n|b|c|"},
    {"TableWithoutRowsRemoved", "a<table><td>x</td></table>b", "ab"},
    {"NestedTableKeepsText", "<table><tr><td><table><tr><td>inner</td></tr></table></td></tr></table>", "|inner|\n|-|"},
    {"CellEntitiesDecodedOnce", "<table><tr><td>R&amp;D &amp;lt;</td></tr></table>", "|R&D &lt;|\n|-|"},
    // Headings
    {"Headings", "<h1>Top</h1><p>body</p><h3>Sub <strong>bold</strong></h3>", "# Top\n\nbody\n\n### Sub **bold**"},
    {"NumberedHeadingLosesLabel", "<h1><span data-tarvela-number=\"1.\"></span>Scope</h1>", "# Scope"},
    // Lists
    {"OrderedByPosition", "<ol><li>a</li><li>b</li></ol>", "1. a\n2. b"},
    {"Bullets", "<p>x</p><ul><li>a</li><li>b</li></ul><p>y</p>", "x\n\n- a\n- b\n\ny"},
    {"LabelHolders", "<ol><li><span data-tarvela-number=\"5.\"></span>a</li><li><span data-tarvela-number=\"6.\"></span>b</li></ol>",
     "5. a\n6. b"},
    {"LabelHolderInBulletList", "<ul><li><span data-tarvela-number=\"Art. 1\"></span>a</li></ul>", "Art. 1 a"},
    {"EscapedLabel", "<ol><li><span data-tarvela-number=\"A&amp;&quot;1&quot;\"></span>x</li></ol>", "A&\"1\" x"},
    {"OnlyFirstHolderIsTheLabel",
     "<ol><li><span data-tarvela-number=\"1.\"></span>a<span data-tarvela-number=\"9.\"></span>b</li></ol>", "1. ab"},
    {"ItemLineBreaksBecomeSpaces", "<ol><li>a<br />b</li><li><p>c</p><p>d</p></li></ol>", "1. a b\n2. c d"},
    {"NestedListNotConverted", "<ol><li>A<ol><li>B</li></ol></li><li>C</li></ol>", "- A\nB\n\n- C"},
    // Bold and italic
    {"BoldAndItalic", "<p><strong>b</strong> and <em>i</em> and <strong><em>both</em></strong></p>", "**b** and _i_ and **_both_**"},
    {"SplitBoldMerged", "<p><strong>Termine</strong> <strong>essenziale</strong></p>", "**Termine essenziale**"},
    {"BoldWithAttributesIsPlain", "<p><strong class=\"x\">a</strong> <b>c</b> <i>d</i></p>", "a **c** _d_"},
    {"EmptyBoldCollapses", "<p>a<strong> </strong>b</p>", "a b"},
    // Breaks, tags and blank lines
    {"BreakForms", "a<br>b<br/>c<br />d", "a\nb\nc\nd"},
    {"BlankLinesCollapsed", "<p>a</p><p></p><p></p><p>b</p>", "a\n\nb"},
    {"OtherTagsRemoved", "<div><a href=\"x\">link</a></div>", "link"},
    {"LoneAngleBracketKept", "a < b", "a < b"},
    // Entities
    {"EntitiesDecoded", "<p>R&amp;D &amp;lt; &lt;x&gt; &quot;q&quot; &#39;s&#39; a&nbsp;b &amp;amp;</p>",
     "R&D &lt; <x> \"q\" 's' a b &amp;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HtmlToMarkdown, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Content converted inside other content is converted again at the outer level. Decoding at both
// levels would turn "&amp;lt;" first into "&lt;" and then into "<", so only the top level decodes.
TEST(HtmlToMarkdownNested, EntitiesStayUntilTopLevel) {
  EXPECT_EQ(htmlToMarkdown(u"<p>a&amp;lt;b</p>", false), u"a&amp;lt;b");
  EXPECT_EQ(htmlToMarkdown(u"<p>a&amp;lt;b</p>", true), u"a&lt;b");
}

// If the ampersand were decoded first, "&amp;lt;" would become "&lt;" and the next step would make
// it "<". Unknown names, the hexadecimal form and a bare ampersand stay as written.
TEST(DecodeEntities, DecodesAmpersandLast) {
  EXPECT_EQ(decodeEntities(u"&amp;lt; &amp;amp; &lt;&gt;&quot;&#39;&nbsp;"), u"&lt; &amp; <>\"' ");
  EXPECT_EQ(decodeEntities(u"& &unknown; &#x41; &"), u"& &unknown; &#x41; &");
}

// Inputs that would take quadratic time with a naive element search: many
// opening tags without closing tags, long runs of markup-like characters.
TEST(HtmlToMarkdownScale, PathologicalInputsFinish) {
  // No time is measured, so a quadratic search shows up as a very long run and not as a failed
  // expectation.
  const std::size_t n = 200'000;
  std::u16string openings;
  for (std::size_t i = 0; i < n; ++i) openings += u"<table><tr><td><ol><li><strong><h1><br ";
  EXPECT_EQ(htmlToMarkdown(openings), u"<br");  // the last "<" has no ">": no tag

  // Tables 200,000 levels deep also strain a conversion that recurses once per level; the
  // innermost text must survive.
  std::u16string nested;
  for (std::size_t i = 0; i < n; ++i) nested += u"<table><tr><td>";
  nested += u"deep";
  for (std::size_t i = 0; i < n; ++i) nested += u"</td></tr></table>";
  EXPECT_NE(htmlToMarkdown(nested).find(u"deep"), std::u16string::npos);

  // 400,000 asterisks look like bold markers with nothing between them; they and the spaces behind
  // them must vanish entirely.
  std::u16string stars(2 * n, u'*');
  stars += std::u16string(n, u' ');
  EXPECT_EQ(htmlToMarkdown(stars), u"");
}

}  // namespace
}  // namespace tarvela
