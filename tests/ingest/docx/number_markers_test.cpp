/*
 * Checks that numbered paragraphs receive a marker run and that the returned table maps the
 * marker's text to the number Word would show. The helper inject opens a package, reads its
 * numbering, lets the injection change the parsed document in place and writes that document back
 * to text. The tests then compare the XML with the table, so both must come from the same call.
 */
#include "ingest/docx/number_markers.h"

#include <gtest/gtest.h>

#include "core/regex.h"
#include "core/utf.h"
#include "docx_builder.h"
#include "ingest/docx/docx_package.h"
#include "ingest/docx/word_xml.h"

namespace tarvela {
namespace {

using testing::makeDocx;
using testing::numberedParagraph;
using testing::paragraph;

// One instance whose count starts at 5, so that a label cannot be mistaken for the marker's own
// index, which starts at 0.
const std::string kFromFive =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"5\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
// Fixed here so that the marker text is predictable and can be written out in the pattern below.
constexpr std::string_view kUuid = "0f1e2d3c-4b5a-4978-8877-665544332211";

struct Marked {
  std::string documentXml;  // the document part after injection
  // Keyed by the full marker text, from the prefix to "END"; the value is the label.
  docx::MarkerTable table;
};

// Injects the markers into the document part of a package, as conversion does.
Marked inject(const std::string& bytes) {
  const docx::DocxPackage package(bytes);
  // A package without a document part makes value() throw, which ends the test; the numbering
  // part, by contrast, may be absent and then gives an empty Numbering.
  const auto document = docx::parseXmlPart(package.read("word/document.xml").value());
  const auto numberingXml = package.read("word/numbering.xml");
  // The parsed numbering tree lives only until the end of this statement, so the Numbering must
  // not point into it.
  const docx::Numbering numbering =
      numberingXml ? docx::Numbering::read(docx::parseXmlPart(*numberingXml)->document) : docx::Numbering();
  Marked marked;
  marked.table = docx::injectNumberMarkers(document->document, numbering, kUuid);
  struct StringWriter : pugi::xml_writer {
    std::string out;
    // The library may hand over its output in several pieces, so they are appended.
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
  } writer;
  // Raw format adds no indentation or line breaks; the pattern in the first test needs the tags to
  // touch.
  document->document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  marked.documentXml = writer.out;
  return marked;
}

TEST(InjectNumberMarkers, OneMarkerRunPerNumberedParagraph) {
  const Marked result =
      inject(makeDocx(paragraph("intro") + numberedParagraph("1", "0", "a") + numberedParagraph("1", "0", "b"), kFromFive));
  ASSERT_EQ(result.table.size(), 2u);
  const std::u16string text = u16(result.documentXml);
  // The marker run must directly follow the paragraph properties, ahead of the text. Group 1 is
  // the table key and group 2 the index, one digit being enough for two markers.
  const Regex marker("<w:pPr>.*?</w:pPr><w:r><w:t>(tarvela-number-0f1e2d3c-4b5a-4978-8877-665544332211-(\\d)END)</w:t></w:r>");
  const auto matches = marker.findAll(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].group(text, 2), u"0");
  EXPECT_EQ(matches[1].group(text, 2), u"1");
  EXPECT_EQ(result.table.at(std::u16string(matches[0].group(text, 1))), u"5.");
  EXPECT_EQ(result.table.at(std::u16string(matches[1].group(text, 1))), u"6.");
}

// Covers a paragraph that refers to an instance while no numbering part exists, and one whose
// level is a bullet and so has no number to show.
TEST(InjectNumberMarkers, NothingWhenNoParagraphQualifies) {
  const std::string withoutNumbering = makeDocx(numberedParagraph("1", "0", "a"));
  const std::string bulletsOnly = makeDocx(
      numberedParagraph("1", "0", "a"),
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
  for (const std::string& bytes : {withoutNumbering, bulletsOnly}) {
    const Marked result = inject(bytes);
    EXPECT_TRUE(result.table.empty());
    EXPECT_EQ(result.documentXml.find("tarvela-number-"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvela
