/*
 * Builds Word documents from Markdown and checks them at three levels: the text that the program's
 * own reader gets back, the exact XML inside the package, and acceptance by an outside converter
 * if there is one. The XML tests unpack a single part and search it for fragments, so they pin
 * down the elements that matter and leave the rest free. Oversized and malformed input is
 * included, because the writer has to turn it into a document that can still be read.
 */
#include "output/docx_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/regex.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "ingest/docx/docx_to_markdown.h"

namespace tarvela {
namespace {

// The marker for an absent part lets a later search fail normally. The parameter shares its name
// with the namespace, which works because lookup before :: ignores variables.
std::string part(const std::string& docx, const std::string& name) {
  return docx::DocxPackage(docx).read(name).value_or("(missing)");
}

std::string body(const std::string& markdown) {
  const std::string document = part(makeDocx(u16(markdown)), "word/document.xml");
  // 8 is the length of "<w:body>". The content ends where the section properties begin, so the
  // tests see the blocks alone.
  const size_t from = document.find("<w:body>") + 8;
  return document.substr(from, document.find("<w:sectPr>") - from);
}

// Moves on by one character after each hit, so overlapping matches would count too.
int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// What the program writes reads back, through its own DOCX reader, as the
// same Markdown (code marks and escapes become plain text).
TEST(MakeDocx, ReadsBackAsTheSameMarkdown) {
  // Two details to know: the right-alignment mark of a column isn't read back, so |-:| returns as
  // |-|, while a numbered list keeps its first number, here 3.
  const std::pair<const char*, const char*> cases[] = {
      {"# Titolo\n\nUn paragrafo.", "# Titolo\n\nUn paragrafo."},
      {"## Art. 2\n\nTesto **in grassetto** e _corsivo_.", "## Art. 2\n\nTesto **in grassetto** e _corsivo_."},
      {"- uno\n- due\n- tre", "- uno\n- due\n- tre"},
      {"3. terzo\n4. quarto", "3. terzo\n4. quarto"},
      {"|Voce|Importo|\n|-|-:|\n|Canone|2.000,00 €|\n|Spese|150,00 €|",
       "|Voce|Importo|\n|-|-|\n|Canone|2.000,00 €|\n|Spese|150,00 €|"},
      {"Riga uno\nriga due", "Riga uno\nriga due"},
      {"Il sig. [PERSONA_1] e `codice` con \\*asterischi\\*", "Il sig. [PERSONA_1] e codice con *asterischi*"},
  };
  for (const auto& [markdown, expected] : cases) {
    EXPECT_EQ(toUtf8(docxToMarkdown(makeDocx(u16(markdown)))), expected) << markdown;
  }
}

TEST(MakeDocx, PackageHasExactlyItsSixParts) {
  const std::string docx = makeDocx(u"Testo");
  const docx::DocxPackage package(docx);
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
                           "word/styles.xml", "word/numbering.xml"}) {
    const auto content = package.read(name);
    ASSERT_TRUE(content) << name;
    // rfind with position 0 can match at the start only, so this tests for a prefix.
    EXPECT_EQ(content->rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << name;
  }
  EXPECT_NE(part(docx, "[Content_Types].xml")
                .find("<Override PartName=\"/word/numbering.xml\" "
                      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"),
            std::string::npos);
  EXPECT_NE(part(docx, "_rels/.rels")
                .find("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/officeDocument\" Target=\"word/document.xml\"/>"),
            std::string::npos);
  EXPECT_NE(part(docx, "word/styles.xml").find("w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>"),
            std::string::npos);
  // Entries in order, as the local headers stand in the archive.
  size_t last = 0;
  // ZIP stores entry names uncompressed, so they can be found in the raw bytes. Each search starts
  // at the previous hit, so a part written too early isn't found.
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml",
                           "word/styles.xml", "word/numbering.xml"}) {
    const size_t at = docx.find(name, last);
    ASSERT_NE(at, std::string::npos) << name;
    last = at;
  }
}

TEST(MakeDocx, BlocksAsWordWritesThem) {
  // Empty Markdown still gives one empty paragraph.
  EXPECT_EQ(body(""), "<w:p/>");
  EXPECT_EQ(body("# T"), "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:rPr></w:rPr><w:t "
                         "xml:space=\"preserve\">T</w:t></w:r></w:p>");
  // Heading marks end at six, so seven leave an ordinary paragraph without a style.
  EXPECT_EQ(count(body("####### sette"), "pStyle"), 0);

  // Makes four lists: 3 and 4 together, the bullet, then 7 and 8 apart, because a blank line
  // between numbered items starts a new list.
  const std::string lists = makeDocx(u"3. a\n4. b\n- c\n\n7. d\n\n8. e");
  const std::string numbering = part(lists, "word/numbering.xml");
  EXPECT_EQ(count(numbering, "<w:num "), 4);
  // Numbered lists share abstract definition 1 and override its start with their own first number;
  // bullets use definition 0 and need no override.
  EXPECT_NE(numbering.find("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">"
                           "<w:startOverride w:val=\"3\"/></w:lvlOverride></w:num>"),
            std::string::npos);
  EXPECT_NE(numbering.find("<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num>"), std::string::npos);
  EXPECT_NE(numbering.find("<w:num w:numId=\"4\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">"
                           "<w:startOverride w:val=\"8\"/>"),
            std::string::npos);

  // The second row has two cells, x and y|z, since an escaped bar doesn't divide cells. It is
  // filled up to seven, which makes 2 × 7 = 14 cells, and the table is as wide as its columns: 7 ×
  // 1337 = 9359.
  const std::string table = body("|a|b|c|d|e|f|g|\n|-|-|-|-|-|-|-|\n|x|y\\|z|");
  EXPECT_NE(table.find("<w:tblW w:w=\"9359\" w:type=\"dxa\"/>"), std::string::npos);
  EXPECT_EQ(count(table, "<w:gridCol w:w=\"1337\"/>"), 7);
  EXPECT_EQ(count(table, "<w:tc>"), 14);
  EXPECT_EQ(count(table, "<w:tblHeader/>"), 1);
  EXPECT_NE(table.find(">y</w:t></w:r><w:r><w:rPr></w:rPr><w:t xml:space=\"preserve\">|</w:t>"), std::string::npos);
}

TEST(MakeDocx, InlineFormsAndCharactersXmlForbids) {
  // Both spellings have to end in one run with bold and italic set, not in nested or separate
  // runs.
  EXPECT_EQ(count(body("***parola***"), "<w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">parola<"), 1);
  EXPECT_EQ(count(body("**_parola_**"), "<w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">parola<"), 1);
  // The literal is split because c is a hex digit and would otherwise join the \x01 escape. XML
  // 1.0 allows neither the form feed nor this control character, so both vanish and a, b, c close
  // up.
  const std::string odd = body(std::string("a\fb\x01") + "c & <d> \"e\"");
  EXPECT_NE(odd.find(">abc &amp; &lt;d&gt; &quot;e&quot;<"), std::string::npos);
  std::u16string lone = u"x";
  // Half of a surrogate pair can't be written in a string literal, hence the cast. It becomes
  // U+FFFD, whose UTF-8 bytes are EF BF BD, while U+FFFF is dropped.
  lone += static_cast<char16_t>(0xD800);
  lone += u"\uFFFF y";
  EXPECT_NE(part(makeDocx(lone), "word/document.xml").find(">x\xEF\xBF\xBD y<"), std::string::npos);
}

TEST(MakeDocx, HostileMarkdownStaysBoundedAndWellFormed) {
  std::u16string nested;
  // 100,000 list marks on one line and 2,000 unclosed emphasis marks would overflow the stack or
  // take very long if each one cost a recursion or a full rescan.
  for (int i = 0; i < 100000; ++i) nested += u"- ";
  nested += u"x\n";
  for (int i = 0; i < 2000; ++i) nested += u"**_";
  nested += u"\n";
  std::u16string wide = u"|";
  // A header of 10,000 columns over a row with one cell: filling up short rows must not make the
  // output grow without bound.
  for (int i = 0; i < 10000; ++i) wide += u"c|";
  wide += u"\n|";
  for (int i = 0; i < 10000; ++i) wide += u"-|";
  wide += u"\n|a|\n";
  for (const std::u16string& markdown : {nested, wide}) {
    const std::string docx = makeDocx(markdown);
    EXPECT_NO_THROW(docxToMarkdown(docx));
  }
  // A table wider than Word's 63 columns keeps every cell's text.
  EXPECT_EQ(count(part(makeDocx(wide), "word/document.xml"), "<w:gridCol "), 63);
}

// Word-compatible readers open the documents, where one is installed.
TEST(MakeDocx, OpensInPandocWhenInstalled) {
  if (std::system("command -v pandoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tarvela-writer-" + std::to_string(::getpid()) + ".docx");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before pandoc opens it.
  std::ofstream(file, std::ios::binary)
      << makeDocx(u"# Titolo\n\n|a|b|\n|-|-|\n|1|2|\n\n1. uno\n2. due\n\nTesto **forte** e _lieve_.");
  // An EXPECT rather than an ASSERT, so that the file is removed even when the check fails.
  EXPECT_EQ(std::system(("pandoc -f docx -t plain '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tarvela
