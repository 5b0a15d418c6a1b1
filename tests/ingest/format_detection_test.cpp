/*
 * Checks how a format is chosen from a file's name and first bytes, and how the total unpacked
 * size of a ZIP is summed from its central directory alone. The archives are assembled byte by
 * byte, so declared sizes can be huge without any data behind them. The size comes back as a
 * floating-point number, with infinity and NaN as special results.
 */
#include "ingest/format_detection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"

using namespace tarvela;

namespace {

// A ZIP archive of stored entries: one local header + one central entry each.
std::string zipWithSizes(const std::vector<uint32_t>& sizes, uint16_t commentLength = 0) {
  // Writes the low byte first, as ZIP requires: 0x02014B50 in four bytes becomes 50 4B 01 02,
  // which begins with "PK".
  auto le = [](std::string& s, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string local = "PK\x03\x04";
  // One bare header of 30 bytes stands in front whatever the number of entries, so the first
  // central entry begins at offset 30.
  local.resize(30, '\0');
  std::string central;
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::string name = "f" + std::to_string(i);
    le(central, 0x02014B50, 4);
    central.append(20, '\0');          // versions, flags, method, time, date, crc, compressed size
    le(central, sizes[i], 4);          // uncompressed size (offset 24)
    le(central, static_cast<uint32_t>(name.size()), 2);
    // Four extra bytes per entry mean that a reader must add the variable lengths to the fixed 46
    // bytes to reach the next entry.
    le(central, 4, 2);                 // extra field length
    le(central, 0, 2);                 // comment length
    central.append(12, '\0');          // disk, attributes, local header offset
    central += name + "XXXX";
  }
  // The closing record is 22 bytes long without its comment.
  std::string eocd;
  le(eocd, 0x06054B50, 4);
  le(eocd, 0, 4);
  le(eocd, static_cast<uint32_t>(sizes.size()), 2);
  le(eocd, static_cast<uint32_t>(sizes.size()), 2);
  le(eocd, static_cast<uint32_t>(central.size()), 4);
  le(eocd, static_cast<uint32_t>(local.size()), 4);
  le(eocd, commentLength, 2);
  return local + central + eocd + std::string(commentLength, 'c');
}

}  // namespace

TEST(SniffFormat, RulesApplyInOrder) {
  struct Case {
    std::u16string name;
    std::string bytes;
    std::string kind;
  };
  const Case cases[] = {
      {u"report.txt", "%PDF-1.7", "pdf"},        {u"x", "%PDF", "pdf"},
      {u"a.DOCX", "PK\x03\x04", "docx"},         {u"a.md", "# t", "md"},
      {u"a.Markdown", "t", "md"},                {u"archive.txt", "PK\x03\x04", "txt"},
      {u"data.bin", "PK\x03\x04", "docx"},       {u"notes.TXT", "", "txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(sniffFormat(c.name, c.bytes), c.kind);
}

// A .docx name without ZIP bytes counts as a damaged DOCX, not as an unsupported format.
TEST(SniffFormat, FailuresNameTheirCause) {
  try {
    sniffFormat(u"letter.docx", "Dear Sir");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailureKind::DocxCorrupt);
    EXPECT_EQ(f.message(), "DOCX danneggiato o illeggibile.");
  }
  try {
    sniffFormat(u"notes.rtf", "{\\rtf1}");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.kind(), FailureKind::UnsupportedFormat);
    EXPECT_EQ(f.message(), "Formato non supportato: notes.rtf. Formati ammessi: PDF, DOCX, TXT, MD.");
  }
}

// A size of 0xFFFFFFFF is ZIP's sign that the real one is kept elsewhere, so the sum becomes
// infinite.
TEST(ZipUncompressedSize, SumsTheCentralDirectory) {
  EXPECT_EQ(zipUncompressedSize(zipWithSizes({10, 20, 300})), 330);
  EXPECT_EQ(zipUncompressedSize(zipWithSizes({314572800u, 1})), 314572801.0);
  EXPECT_EQ(zipUncompressedSize(zipWithSizes({5}, 65535)), 5);  // record behind the longest comment
  EXPECT_TRUE(std::isinf(zipUncompressedSize(zipWithSizes({1, 0xFFFFFFFFu}))));
}

TEST(ZipUncompressedSize, UnreadableDirectoriesAreInvalid) {
  std::string zip = zipWithSizes({10});
  EXPECT_TRUE(std::isnan(zipUncompressedSize("")));
  EXPECT_TRUE(std::isnan(zipUncompressedSize("PK\x03\x04 not a zip at all")));
  // Without a comment the last 22 bytes are exactly the closing record.
  EXPECT_TRUE(std::isnan(zipUncompressedSize(zip.substr(0, zip.size() - 22))));  // cut before the record
  std::string badEntry = zip;
  badEntry[30] = 'X';  // central entry signature broken
  EXPECT_TRUE(std::isnan(zipUncompressedSize(badEntry)));
}
