/*
 * Checks the ZIP output from three sides: the names given to entries, the bytes of the finished
 * archive, and what other programs read back from it. The name tables are written in UTF-8 and go
 * through a small wrapper, as the naming function works in UTF-16. The byte test walks one archive
 * from front to back and remembers where the entries began, because the directory at the end must
 * point back to those places. The last test hands a temporary file to unzip and Python, and skips
 * a tool that is not installed.
 */
#include "output/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"
#include "external_tool.h"
#include "output/zip_writer.h"

namespace tarvela {
namespace {

using testing::runTool;
using testing::TempFile;
using testing::toolInstalled;

// The list goes through in one call, because the number given to a clashing name depends on the
// names before it.
std::vector<std::string> safeNames(const std::vector<std::string>& names) {
  std::vector<std::u16string> in;
  for (const std::string& name : names) in.push_back(u16(name));
  std::vector<std::string> out;
  for (const std::u16string& name : safeEntryNames(in)) out.push_back(toUtf8(name));
  return out;
}

// Counts copies of piece, not bytes: a four-byte emoji repeated 170 times is 680 bytes but 170
// characters.
std::string repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Crc32, MatchesTheIeeeCheckValues) {
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// One name at a time: what each kind of unsafe name becomes.
TEST(SafeEntryNames, MakesEachNameSafe) {
  // In ../../etc/passwd the slashes become underscores, then the dot still in front gets one more
  // before it. Device names are matched on the part before the first dot, ignoring case and
  // trailing spaces, so nul.tar.gz and "Aux .md" are caught. A long name is cut without regard to
  // its extension, so 300 letters plus .pdf lose the .pdf.
  const std::pair<std::string, std::string> cases[] = {
      {"Document 1.md", "Document 1.md"},
      {"a/b\\c:d*e?f\"g<h>i|j.txt", "a_b_c_d_e_f_g_h_i_j.txt"},
      {"../../etc/passwd", "_.._.._etc_passwd"},
      {"..", "document-1"},
      {". . .", "document-1"},
      {"   ", "document-1"},
      {"", "document-1"},
      {"nome.txt. . ", "nome.txt"},
      {"tab\there\x7F", "tab_here_"},
      {".bashrc", "_.bashrc"},
      {"CON.txt", "_CON.txt"},
      {"con", "_con"},
      {"Aux .md", "_Aux .md"},
      {"nul.tar.gz", "_nul.tar.gz"},
      {"LPT9.pdf", "_LPT9.pdf"},
      {"COM\xC2\xB9.md", "_COM\xC2\xB9.md"},   // COM¹
      {"conout$.txt", "_conout$.txt"},
      {"console.txt", "console.txt"},
      {"com10.txt", "com10.txt"},
      {"lpt.txt", "lpt.txt"},
      {"Citta\xCC\x80.md", "Citt\xC3\xA0.md"},  // NFC: a + combining grave -> à
      {repeat("a", 200), repeat("a", 160)},
      {repeat("\xF0\x9F\x98\x80", 170), repeat("\xF0\x9F\x98\x80", 160)},  // 160 characters, not code units
      {repeat("b", 158) + ". .x", repeat("b", 158)},  // cut at 160, then trailing ". " removed
      {repeat("n", 300) + ".pdf", repeat("n", 160)},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(safeNames({name}), std::vector<std::string>{safe}) << name;
}

// Names are unique ignoring case; the number goes before the extension.
TEST(SafeEntryNames, MakesNamesUnique) {
  // In the second row A.txt clashes with a.txt and becomes A-2.txt; a.TXT finds 2 taken as well
  // and gets 3; the genuine a-2.txt then clashes with A-2.txt and becomes a-2-2.txt. Names are
  // made safe before they are compared, which is why CON and _con clash, and ß compares equal to
  // ss.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"Document 1.md", "document 1.MD"}, {"Document 1.md", "document 1-2.MD"}},
      {{"a.txt", "A.txt", "a.TXT", "a-2.txt"}, {"a.txt", "A-2.txt", "a-3.TXT", "a-2-2.txt"}},
      {{"archivio.tar.gz", "archivio.tar.gz"}, {"archivio.tar.gz", "archivio.tar-2.gz"}},
      {{"senza", "SENZA"}, {"senza", "SENZA-2"}},
      {{"..", "", "document-1"}, {"document-1", "document-2", "document-1-2"}},
      {{"a/b", "a:b", "a_b"}, {"a_b", "a_b-2", "a_b-3"}},
      {{"CON", "_con"}, {"_CON", "_con-2"}},
      {{"Straße.md", "STRASSE.md"}, {"Straße.md", "STRASSE-2.md"}},
  };
  for (const auto& [names, safe] : cases) EXPECT_EQ(safeNames(names), safe) << names[0];

  // Lone surrogates become "_" before names are compared, so two names that
  // differ only there cannot end up as the same UTF-8 name.
  const std::u16string first = std::u16string(u"a") + char16_t(0xD800) + u".md";
  const std::u16string second = std::u16string(u"a") + char16_t(0xDC00) + u".md";
  EXPECT_EQ(safeEntryNames({first, second}), (std::vector<std::u16string>{u"a_.md", u"a_-2.md"}));
}

// Builds the value from the highest byte down. Where char is signed, a byte such as 0xF0 would
// widen to a negative number and set all the bits above it without the cast. The caller keeps at +
// 3 inside bytes, as operator[] does not check.
uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Every field of the records, for two stored entries.
TEST(MakeZip, WritesStoredEntriesWithUtf8Names) {
  // These sizes fix the layout: 19 bytes under a 14-byte name put the second entry at 30 + 14 + 19
  // = 63, and 1000 bytes under a 10-byte name put the directory at 63 + 30 + 10 + 1000 = 1103.
  const std::string first = "# Documento\n\nTesto.";
  const std::string second(1000, 'x');
  const std::string zip = makeZip({{u"Documento 1.md", first}, {u"Città.pdf", second}});
  const std::string names[] = {"Documento 1.md", "Citt\xC3\xA0.pdf"};
  const std::string* contents[] = {&first, &second};

  size_t at = 0;
  std::vector<size_t> offsets;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    offsets.push_back(at);
    EXPECT_EQ(le32(zip, at), 0x04034B50u);
    EXPECT_EQ(le16(zip, at + 4), 20);      // version needed
    EXPECT_EQ(le16(zip, at + 6), 0x0800);  // UTF-8 names
    EXPECT_EQ(le16(zip, at + 8), 0);       // stored
    EXPECT_EQ(le16(zip, at + 10), 0);      // 00:00:00
    // A DOS date packs the years since 1980, the month and the day: 0 << 9 | 1 << 5 | 1 = 33.
    EXPECT_EQ(le16(zip, at + 12), 33);     // 1 January 1980
    EXPECT_EQ(le32(zip, at + 14), crc32(*contents[i]));
    EXPECT_EQ(le32(zip, at + 18), contents[i]->size());
    EXPECT_EQ(le32(zip, at + 22), contents[i]->size());
    EXPECT_EQ(le16(zip, at + 26), names[i].size());
    EXPECT_EQ(le16(zip, at + 28), 0);
    EXPECT_EQ(zip.substr(at + 30, names[i].size()), names[i]);
    EXPECT_EQ(zip.substr(at + 30 + names[i].size(), contents[i]->size()), *contents[i]);
    at += 30 + names[i].size() + contents[i]->size();
  }
  const size_t directory = at;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(le32(zip, at), 0x02014B50u);
    EXPECT_EQ(le16(zip, at + 4), 20);  // made by
    EXPECT_EQ(le16(zip, at + 6), 20);  // needed
    EXPECT_EQ(le16(zip, at + 8), 0x0800);
    EXPECT_EQ(le16(zip, at + 10), 0);
    EXPECT_EQ(le16(zip, at + 12), 0);
    EXPECT_EQ(le16(zip, at + 14), 33);
    EXPECT_EQ(le32(zip, at + 16), crc32(*contents[i]));
    EXPECT_EQ(le32(zip, at + 20), contents[i]->size());
    EXPECT_EQ(le32(zip, at + 24), contents[i]->size());
    EXPECT_EQ(le16(zip, at + 28), names[i].size());
    // Extra field and comment lengths, disk number and attributes. A nonzero length would also
    // move the next record, which is looked for right after the name.
    for (size_t field = 30; field < 42; field += 2) EXPECT_EQ(le16(zip, at + field), 0) << field;
    EXPECT_EQ(le32(zip, at + 42), offsets[static_cast<size_t>(i)]);
    EXPECT_EQ(zip.substr(at + 46, names[i].size()), names[i]);
    at += 46 + names[i].size();
  }
  // Must hold before the reads below, which would otherwise run past the end. It also shows that
  // nothing follows the 22-byte end record.
  ASSERT_EQ(zip.size(), at + 22);
  EXPECT_EQ(le32(zip, at), 0x06054B50u);
  EXPECT_EQ(le16(zip, at + 4), 0);
  EXPECT_EQ(le16(zip, at + 6), 0);
  EXPECT_EQ(le16(zip, at + 8), 2);
  EXPECT_EQ(le16(zip, at + 10), 2);
  // Here at stands at the end record, so the difference is the directory's length: 46 + 14 + 46 +
  // 10 = 116.
  EXPECT_EQ(le32(zip, at + 12), at - directory);
  EXPECT_EQ(le32(zip, at + 16), directory);
  EXPECT_EQ(le16(zip, at + 20), 0);
}

TEST(MakeZip, RefusesMoreThan65535Entries) {
  std::vector<ArchiveEntry> entries(65'535, ArchiveEntry{u"a.txt", "x"});
  EXPECT_EQ(le16(makeZip(entries), 0), 0x4B50) << "65,535 entries are allowed";
  entries.push_back({u"a.txt", "x"});
  try {
    makeZip(entries);
    FAIL() << "65,536 entries were written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::ZipLimit);
  }
}

// Independent readers (when installed) find every entry intact, under its
// safe name, in any combination of the awkward names.
TEST(MakeZip, ReadsBackWithUnzipAndPython) {
  const std::vector<ArchiveEntry> entries = {
      {u"Document 1.md", "# Uno\n"},
      {u"document 1.MD", "# Due\n"},
      {u"../fuori.txt", "tre"},
      {u"CON.txt", "quattro"},
      {u16(repeat("é", 300) + ".pdf"), std::string(70'000, '%')},
      {u". . .", ""},
      {u"Città ÄÖÜ.md", "cinque"},
  };
  const std::string zip = makeZip(entries);
  const TempFile file("Tarvela.zip", zip);
  if (toolInstalled("unzip")) {
    const testing::ToolResult test = runTool("unzip -t " + file.quoted());
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;
  }
  if (toolInstalled("python3")) {
    const testing::ToolResult listing = runTool(
        "python3 -c 'import sys, zipfile, hashlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.compress_type, i.flag_bits, len(z.read(i)), hashlib.sha256(z.read(i)).hexdigest()[:8])' " +
        file.quoted());
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    std::string expected;
    // The expected names come from the full list in entry order, since the numbers given to
    // clashing names depend on it.
    const std::vector<std::u16string> names = safeEntryNames({entries[0].name, entries[1].name, entries[2].name,
                                                              entries[3].name, entries[4].name, entries[5].name,
                                                              entries[6].name});
    EXPECT_EQ(toUtf8(names[1]), "document 1-2.MD");
    EXPECT_EQ(toUtf8(names[2]), "_.._fuori.txt");
    const std::string python = listing.output;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Name, method 0 (stored), flags 2048 (0x0800, UTF-8 names), then the size. The closing
      // space ends the size, so 6 cannot match the start of 60: the second entry gives "document
      // 1-2.MD 0 2048 6 ".
      const std::string line = toUtf8(names[i]) + " 0 2048 " + std::to_string(entries[i].bytes.size()) + " ";
      EXPECT_NE(python.find(line), std::string::npos) << line << "\n" << python;
    }
  }
}

}  // namespace
}  // namespace tarvela
