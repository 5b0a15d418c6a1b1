// Broken and hostile DOCX files (data/broken/, made by
// data/make_broken_fixtures.py), each named after its defect: every one gives
// a DocxCorrupt failure or its correct text, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/docx/docx_to_markdown.h"

namespace tarvela {
namespace {

struct BrokenCase {
  const char* file;
  const char* expectedText;  // a piece of the text; nullptr when conversion must fail
};

std::string readFixture(const std::string& name) {
  // Binary mode keeps the bytes as they are; newline translation on some platforms would damage
  // the archive in a way the fixture didn't intend.
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/data/broken/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BrokenDocx : public ::testing::TestWithParam<BrokenCase> {};

// A null expectedText means conversion must throw a Failure; otherwise the text only has to
// contain the given piece. An exception of another type is not caught here, so gtest reports it as
// a failed test.
TEST_P(BrokenDocx, FailsCleanlyOrGivesItsText) {
  const BrokenCase& c = GetParam();
  const std::string bytes = readFixture(c.file);
  if (c.expectedText == nullptr) {
    try {
      docxToMarkdown(bytes);
      // FAIL records the failure and returns from the test, so a conversion that succeeds never
      // reaches the handler below.
      FAIL() << c.file << " converted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::DocxCorrupt) << c.file;
      // The user sees one and the same message whatever the defect, so a new failing fixture must
      // produce exactly this text.
      EXPECT_EQ(failure.message(), "DOCX danneggiato o illeggibile.");
    }
  } else {
    const std::string text = toUtf8(docxToMarkdown(bytes));
    EXPECT_NE(text.find(c.expectedText), std::string::npos) << c.file;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenDocx,
    ::testing::Values(BrokenCase{"not-a-zip.docx", nullptr}, BrokenCase{"truncated-zip.docx", nullptr},
                      BrokenCase{"missing-document-xml.docx", nullptr}, BrokenCase{"malformed-xml.docx", nullptr},
                      BrokenCase{"entity-expansion-doctype.docx", nullptr},
                      BrokenCase{"external-entity-doctype.docx", nullptr},
                      BrokenCase{"doctype-in-numbering-part.docx", nullptr},
                      BrokenCase{"damaged-deflate-data.docx", nullptr},
                      BrokenCase{"deeply-nested-tables.docx", "fondo"},
                      BrokenCase{"deeply-nested-elements.docx", "dentro"},
                      BrokenCase{"deeply-nested-paragraphs.docx", "x\n\nx"},
                      BrokenCase{"huge-single-paragraph.docx", "parola parola fine"},
                      BrokenCase{"huge-grid-span.docx", "|cella||"},
                      BrokenCase{"utf16-document-part.docx", "Perché così"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // Test names may hold only letters, digits and underscores, so the name stops at the first
      // dot and hyphens are replaced: "not-a-zip.docx" becomes "not_a_zip". Two fixtures that
      // differ only after the dot would clash.
      std::string name;
      for (const char* p = info.param.file; *p != '\0' && *p != '.'; ++p) name += *p == '-' ? '_' : *p;
      return name;
    });

// A span of many thousand grid columns is capped, not expanded.
TEST(BrokenDocxLimits, HugeGridSpanStaysSmall) {
  const std::u16string text = docxToMarkdown(readFixture("huge-grid-span.docx"));
  EXPECT_LT(text.size(), 1000u);
}

TEST(BrokenDocxLimits, HugeParagraphKeepsAllItsText) {
  const std::u16string text = docxToMarkdown(readFixture("huge-single-paragraph.docx"));
  // The paragraph is "parola " three million times, 7 characters each, and then "fine" with 4,
  // which makes 21,000,004. The exact comparison also rules out a trailing line break.
  EXPECT_EQ(text.size(), 7u * 3'000'000u + 4u);
}

}  // namespace
}  // namespace tarvela
