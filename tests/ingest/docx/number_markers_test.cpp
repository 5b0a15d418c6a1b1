#include "ingest/docx/number_markers.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/regex.h"
#include "core/utf.h"
#include "docx_builder.h"
#include "ingest/docx/docx_package.h"

namespace tarvela {
namespace {

using testing::makeDocx;
using testing::numberedParagraph;
using testing::paragraph;

const std::string kFromFive =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"5\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";

TEST(InjectNumberMarkers, RewritesDocumentWithOneMarkerRunPerNumberedParagraph) {
  const std::string bytes = makeDocx(paragraph("intro") + numberedParagraph("1", "0", "a") + numberedParagraph("1", "0", "b"), kFromFive);
  const NumberMarkers result = injectNumberMarkers(bytes);

  ASSERT_EQ(result.table.size(), 2u);
  const docx::DocxPackage package(result.bytes);
  const std::string document = package.read("word/document.xml").value();
  const std::u16string text = u16(document);
  const Regex marker("<w:pPr>.*?</w:pPr><w:r><w:t>(tarvela-number-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-(\\d)END)</w:t></w:r>");
  const auto matches = marker.findAll(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].group(text, 2), u"0");
  EXPECT_EQ(matches[1].group(text, 2), u"1");
  EXPECT_EQ(result.table.at(std::u16string(matches[0].group(text, 1))), u"5.");
  EXPECT_EQ(result.table.at(std::u16string(matches[1].group(text, 1))), u"6.");
  // The other entries are carried over.
  EXPECT_TRUE(package.read("word/numbering.xml").has_value());
  EXPECT_TRUE(package.read("[Content_Types].xml").has_value());
}

TEST(InjectNumberMarkers, LeavesBytesUnchangedWhenNothingQualifies) {
  const std::string withoutNumbering = makeDocx(numberedParagraph("1", "0", "a"));
  const std::string bulletsOnly = makeDocx(
      numberedParagraph("1", "0", "a"),
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
  for (const std::string& bytes : {withoutNumbering, bulletsOnly}) {
    const NumberMarkers result = injectNumberMarkers(bytes);
    EXPECT_EQ(result.bytes, bytes);
    EXPECT_TRUE(result.table.empty());
  }
}

TEST(InjectNumberMarkers, MarkersDifferBetweenDocuments) {
  const std::string bytes = makeDocx(numberedParagraph("1", "0", "a"), kFromFive);
  EXPECT_NE(injectNumberMarkers(bytes).table.begin()->first, injectNumberMarkers(bytes).table.begin()->first);
}

TEST(InjectNumberMarkers, FailsOnUnreadablePackage) {
  EXPECT_THROW(injectNumberMarkers("not a zip"), Failure);
}

}  // namespace
}  // namespace tarvela
