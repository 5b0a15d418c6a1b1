/*
 * Builds small DOCX packages in memory, converts them and compares the resulting Markdown, mostly
 * as one whole string, so a stray blank line fails as surely as a wrong word. String helpers
 * assemble the XML of list definitions, styles and bodies, and convert runs the finished package
 * through docxToMarkdown. One long numbered body, its definitions and its expected text are shared
 * by two tests, the second of which changes only namespace prefixes; an edit to one of these
 * constants must be carried into the others. The other tests cover heading styles, tables, runs,
 * numbering taken from a style, and a body without paragraphs.
 */
#include "ingest/docx/docx_to_markdown.h"

#include <gtest/gtest.h>

#include "core/utf.h"
#include "docx_builder.h"

namespace tarvela {
namespace {

using testing::makeDocx;
using testing::makeZip;
using testing::numberedParagraph;
using testing::paragraph;

// Takes the bytes of a whole package and returns UTF-8, so that expectations can be ordinary
// string literals.
std::string convert(const std::string& bytes) { return toUtf8(docxToMarkdown(bytes)); }

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// matched again. `from` must not be empty: an empty string is found at every position and the loop
// would never end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

// Arguments go into the XML unescaped, so they must already be valid attribute text. The result
// serves both inside an abstract definition and inside a w:lvlOverride that replaces a whole
// level.
std::string level(const std::string& ilvl, const std::string& format, const std::string& text, const std::string& start = "1") {
  return "<w:lvl w:ilvl=\"" + ilvl + "\"><w:start w:val=\"" + start + "\"/><w:numFmt w:val=\"" + format +
         "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}
std::string abstractNum(const std::string& id, const std::string& levels) {
  return "<w:abstractNum w:abstractNumId=\"" + id + "\">" + levels + "</w:abstractNum>";
}
// Ties an instance, the id that paragraphs refer to, to an abstract definition. Two instances may
// name the same definition, which is how the shared and resumed lists below are made.
std::string num(const std::string& id, const std::string& abstractId, const std::string& overrides = {}) {
  return "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + abstractId + "\"/>" + overrides + "</w:num>";
}

// Definition and instance ids differ on purpose: instance 1 uses definition 0, instance 10 uses
// definition 6. Instances 4 and 5 share definition 3, the latter starting at 10; instance 7
// replaces its level outright, so "§ %1" from 20 takes the place of "%1.". Definition 2 asks for a
// second-level number on the first level, where no such count exists.
const std::string kNumbering =
    abstractNum("0", level("0", "decimal", "%1.", "5")) + abstractNum("1", level("0", "decimal", "Art. %1")) +
    abstractNum("2", level("0", "decimal", "%1.%2", "3")) + abstractNum("3", level("0", "decimal", "%1)")) +
    abstractNum("4", level("0", "lowerLetter", "%1)")) +
    abstractNum("5", level("0", "decimal", "%1.") + level("1", "decimal", "%2.", "4")) +
    abstractNum("6", level("0", "bullet", "o")) + abstractNum("7", level("0", "decimal", "%1.")) +
    abstractNum("8", level("0", "decimal", "%1.")) + num("1", "0") + num("2", "1") + num("3", "2") + num("4", "3") +
    num("5", "3", "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"10\"/></w:lvlOverride>") + num("6", "4") +
    num("7", "7", "<w:lvlOverride w:ilvl=\"0\">" + level("0", "decimal", "§ %1", "20") + "</w:lvlOverride>") +
    num("8", "5") + num("10", "6") +
    // A list whose first item restarts the count and whose other items use a
    // second instance of the same definition (as LibreOffice writes lists).
    num("11", "8", "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride>") + num("12", "8");

// The outline level counts from zero, so 0 stands for a first-level heading, written "#".
const std::string kHeadingStyle =
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
    "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>";

// The order of the paragraphs matters, because counters run on across the body: a and b take 5 and
// 6 from instance 1, the numbered heading near the end takes 7 without showing it, and c therefore
// becomes 8. The item "secondo" has an empty level and must still count on the first one. The
// numbered paragraph without text between p1 and p2, and the bare one after it, must neither
// appear nor split the bullet list.
const std::string kNumberedBody =
    paragraph("Da cinque:") + numberedParagraph("1", "0", "a") + numberedParagraph("1", "0", "b") +
    paragraph("Articoli:") + numberedParagraph("2", "0", "primo") + numberedParagraph("2", "", "secondo") +
    paragraph("Multilivello:") + numberedParagraph("3", "0", "uno") + numberedParagraph("3", "0", "due") +
    paragraph("Condivisa:") + numberedParagraph("4", "0", "x") + numberedParagraph("4", "0", "y") +
    paragraph("continua:") + numberedParagraph("4", "0", "z") +
    paragraph("Da capo:") + numberedParagraph("5", "0", "r") + numberedParagraph("5", "0", "s") +
    paragraph("Lettere:") + numberedParagraph("6", "0", "l1") + numberedParagraph("6", "0", "l2") +
    paragraph("Livello uno:") + numberedParagraph("8", "1", "sub") +
    paragraph("Sostituita:") + numberedParagraph("7", "0", "p") +
    paragraph("Ripresa:") + numberedParagraph("11", "0", "q1") + numberedParagraph("12", "0", "q2") +
    numberedParagraph("12", "0", "q3") + paragraph("Di nuovo:") + numberedParagraph("11", "0", "q4") +
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
    "<w:r><w:t>Titolo</w:t></w:r></w:p>" +
    numberedParagraph("1", "0", "c") + paragraph("Punti:") + numberedParagraph("10", "0", "p1") +
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"10\"/></w:numPr></w:pPr></w:p><w:p/>" +
    numberedParagraph("10", "0", "p2");

// Three lists show their position instead of a Word number: "%1.%2" on the first level, lower-case
// letters, and the item on the second level count from 1, although their definitions start at 3, 1
// and 4. Instance 4 goes on to 3) after an ordinary paragraph. The start override of instance 11
// acts once: q1 is 1, instance 12 continues with 2 and 3, and the return to instance 11 gives 4,
// not 1 again.
const char* const kNumberedMarkdown =
    "Da cinque:\n\n5. a\n6. b\n\n"
    "Articoli:\n\nArt. 1 primo\nArt. 2 secondo\n\n"
    "Multilivello:\n\n1. uno\n2. due\n\n"
    "Condivisa:\n\n1) x\n2) y\n\ncontinua:\n\n3) z\n\n"
    "Da capo:\n\n10) r\n11) s\n\n"
    "Lettere:\n\n1. l1\n2. l2\n\n"
    "Livello uno:\n\n1. sub\n\n"
    "Sostituita:\n\n§ 20 p\n\n"
    "Ripresa:\n\n1. q1\n2. q2\n3. q3\n\nDi nuovo:\n\n4. q4\n\n"
    "# Titolo\n\n8. c\n\n"
    "Punti:\n\n- p1\n- p2";

TEST(DocxToMarkdown, ListsCarryTheNumbersWordShows) {
  EXPECT_EQ(convert(makeDocx(kNumberedBody, kNumbering, kHeadingStyle)), kNumberedMarkdown);
}

// Elements are recognised by namespace, whatever prefix a producer chose.
TEST(DocxToMarkdown, ReadsWordNamespaceUnderAnyPrefix) {
  // Must be the same address that documentXml binds to "w", or the last check would replace
  // nothing and still find the text.
  const std::string wordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // Two passes are needed, because "w:" does not match the declaration "xmlns:w=", where an equals
  // sign follows the prefix.
  const std::string document = replaceAll(replaceAll(testing::documentXml(kNumberedBody), "w:", "wp:"), "xmlns:w=", "xmlns:wp=");
  // Dropping the prefix puts the elements in the default namespace, while the same address is also
  // bound to "n" for the attributes.
  const std::string numbering = replaceAll(
      replaceAll(testing::numberingXml(kNumbering), "w:", ""), "xmlns:w=\"", "xmlns:n=\"" + wordNs + "\" xmlns=\"");
  // Attributes need a prefix to be in a namespace: give them n:.
  std::string prefixedNumbering = numbering;
  // The leading space ties a match to the start of an attribute name, so a name that already
  // carries "n:" is not prefixed twice.
  for (const char* attribute : {"val=", "ilvl=", "abstractNumId=", "numId="}) {
    prefixedNumbering = replaceAll(prefixedNumbering, std::string(" ") + attribute, std::string(" n:") + attribute);
  }
  const std::string styles = testing::stylesXml(kHeadingStyle);
  // The package holds just these three parts, so the conversion has to find them by their paths
  // alone.
  const std::string bytes = makeZip({{"word/document.xml", document}, {"word/numbering.xml", prefixedNumbering},
                                     {"word/styles.xml", styles}});
  EXPECT_EQ(convert(bytes), kNumberedMarkdown);

  // The reverse case: the familiar "w" prefix bound to another namespace must give no text at all.
  const std::string foreign = replaceAll(testing::documentXml(paragraph("testo")), wordNs, "urn:other");
  EXPECT_EQ(convert(makeZip({{"word/document.xml", foreign}})), "");
}

struct HeadingCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string styles;  // "" for a package without a styles part
  // Written into the paragraph's w:pStyle; it is the style's id, which may differ from its
  // displayed name.
  const char* styleId;
  const char* markdown;
};

class HeadingStyles : public ::testing::TestWithParam<HeadingCase> {};

// The single paragraph "T" has nothing but its style to mark it, so the number of "#" signs shows
// which level was resolved.
TEST_P(HeadingStyles, ResolveThroughStylesPart) {
  const HeadingCase& c = GetParam();
  const std::string body = std::string("<w:p><w:pPr><w:pStyle w:val=\"") + c.styleId + "\"/></w:pPr><w:r><w:t>T</w:t></w:r></w:p>";
  EXPECT_EQ(convert(makeDocx(body, {}, c.styles)), c.markdown);
}

// `extra` follows the name, where w:basedOn and then w:pPr belong.
std::string style(const std::string& id, const std::string& name, const std::string& extra = {}) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + name + "\"/>" + extra + "</w:style>";
}

// Levels come from a built-in name in English or Italian, from the id when there is no styles
// part, or from an outline level, also through w:basedOn: level 1 on "Heading2" makes "Articolo" a
// "##". An own level of 9 means body text and beats the inherited heading. Styles A and B are
// based on each other, so the walk up the chain has to stop by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadingStyles,
    ::testing::Values(
        HeadingCase{"BuiltInName", style("Kopx", "heading 2"), "Kopx", "## T"},
        HeadingCase{"ItalianName", style("Titolo3", "Titolo 3"), "Titolo3", "### T"},
        HeadingCase{"IdWithoutStylesPart", "", "Heading1", "# T"},
        HeadingCase{"OutlineLevelInherited",
                    style("Heading2", "heading 2", "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr>") +
                        style("Articolo", "Articolo", "<w:basedOn w:val=\"Heading2\"/>"),
                    "Articolo", "## T"},
        HeadingCase{"BodyTextOutlineLevelWins",
                    style("Heading1", "heading 1") +
                        style("Corpo", "Corpo", "<w:basedOn w:val=\"Heading1\"/><w:pPr><w:outlineLvl w:val=\"9\"/></w:pPr>"),
                    "Corpo", "T"},
        HeadingCase{"TitleIsNoHeading", style("Title", "Title"), "Title", "T"},
        HeadingCase{"PageHeaderIsNoHeading", style("Intestazione", "header"), "Intestazione", "T"},
        HeadingCase{"BasedOnCycleStops",
                    style("A", "A", "<w:basedOn w:val=\"B\"/>") + style("B", "B", "<w:basedOn w:val=\"A\"/>"), "A", "T"}),
    [](const ::testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// A cell spanning two columns is followed by an empty one, so "largo" keeps its row at three
// columns. Two paragraphs in one cell are joined by a space, since a pipe table row must stay on
// one line, and a pipe inside a cell is escaped.
TEST(DocxToMarkdown, TablesBecomePipeTables) {
  const std::string cell = "<w:tc><w:p><w:r><w:t>%</w:t></w:r></w:p></w:tc>";
  // The text goes in as raw XML, hence "&lt;c&gt;" for a cell that reads <c>.
  const auto c = [&](const std::string& text) { return replaceAll(cell, "%", text); };
  const std::string body =
      "<w:tbl><w:tblPr/><w:tr><w:trPr><w:tblHeader/></w:trPr>" + c("A") + c("B") + c("C") + "</w:tr>" +
      "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>largo</w:t></w:r></w:p></w:tc>"
      "<w:tc><w:p><w:r><w:t>uno</w:t></w:r></w:p><w:p><w:r><w:t>due</w:t></w:r></w:p></w:tc></w:tr>" +
      "<w:tr>" + c("a|b") + "<w:tc><w:p/></w:tc>" + c("&lt;c&gt;") + "</w:tr></w:tbl>" + paragraph("dopo");
  EXPECT_EQ(convert(makeDocx(body)), "|A|B|C|\n|-|-|-|\n|largo||uno due|\n|a\\|b||<c>|\n\ndopo");
}

// Looks only for the two texts, leaving the exact layout of a table within a table open.
TEST(DocxToMarkdown, NestedTablesKeepTheirText) {
  const std::string body =
      "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>interna</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc>"
      "<w:tc><w:p><w:r><w:t>esterna</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  const std::string markdown = convert(makeDocx(body));
  EXPECT_NE(markdown.find("|interna|"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("esterna"), std::string::npos) << markdown;
}

// The box text stands between "Prima" and "dopo", splitting the paragraph that holds it. Two
// neighbouring bold runs share one pair of asterisks, and w:b with value 0 switches bold off, so
// "corsivo" is only italic. "&amp;lt;" is the text "&lt;" and must not be decoded a second time
// into "<".
TEST(DocxToMarkdown, RunsGiveTheirTextOnce) {
  const std::string textBox = "<w:txbxContent><w:p><w:r><w:t>Nel riquadro</w:t></w:r></w:p></w:txbxContent>";
  const std::string body =
      // A text box written twice (modern drawing and fallback) appears once, after its paragraph.
      "<w:p><w:r><w:t>Prima</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>"
      "<wp:anchor xmlns:wp=\"urn:wp\"><wps:txbx xmlns:wps=\"urn:wps\">" + textBox + "</wps:txbx></wp:anchor></w:drawing>"
      "</mc:Choice><mc:Fallback><w:pict><v:textbox xmlns:v=\"urn:vml\">" + textBox + "</v:textbox></w:pict></mc:Fallback>"
      "</mc:AlternateContent></w:r><w:r><w:t>dopo</w:t></w:r></w:p>" +
      // Footnote references, deleted text and field instructions are no text; field results are.
      "<w:p><w:r><w:t>Nota</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:delText>cancellato</w:delText></w:r>"
      "<w:del><w:r><w:t>via</w:t></w:r></w:del><w:ins><w:r><w:t xml:space=\"preserve\"> inserita a pagina </w:t></w:r></w:ins>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" +
      // Formatting, breaks, tabs and characters that HTML escapes.
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Grassetto</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"> unito</w:t></w:r>"
      "<w:r><w:t xml:space=\"preserve\"> e </w:t></w:r><w:r><w:rPr><w:i/><w:b w:val=\"0\"/></w:rPr><w:t>corsivo</w:t></w:r>"
      "<w:r><w:br/><w:t>a capo</w:t><w:tab/><w:t>&lt;x&gt; &amp; &amp;lt; R&amp;D</w:t></w:r></w:p>" +
      // Text that merely looks like a number marker is left alone.
      paragraph("tarvela-number-00000000-0000-4000-8000-000000000000-0END");
  EXPECT_EQ(convert(makeDocx(body)),
            "Prima\n\nNel riquadro\n\ndopo\n\n"
            "Nota inserita a pagina 7\n\n"
            "**Grassetto unito** e _corsivo_\na capo\t<x> & &lt; R&D\n\n"
            "tarvela-number-00000000-0000-4000-8000-000000000000-0END");
}

// The paragraphs carry no numbering of their own; instance 10, a bullet list, is reached through
// their style, which gives no level either.
TEST(DocxToMarkdown, NumberingFromParagraphStyleMakesAList) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"ListBullet\"><w:name w:val=\"List Bullet\"/>"
      "<w:pPr><w:numPr><w:numId w:val=\"10\"/></w:numPr></w:pPr></w:style>";
  const std::string item = "<w:p><w:pPr><w:pStyle w:val=\"ListBullet\"/></w:pPr><w:r><w:t>%</w:t></w:r></w:p>";
  const std::string body = replaceAll(item, "%", "uno") + replaceAll(item, "%", "due");
  EXPECT_EQ(convert(makeDocx(body, kNumbering, styles)), "- uno\n- due");
}

// A body with only section properties has no paragraph to convert, and the result is an empty
// string rather than a failure.
TEST(DocxToMarkdown, EmptyDocumentGivesEmptyText) {
  EXPECT_EQ(convert(makeDocx("<w:sectPr/>")), "");
}

}  // namespace
}  // namespace tarvela
