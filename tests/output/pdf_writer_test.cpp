#include "output/pdf_writer.h"

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/regex.h"
#include "core/utf.h"
#include "external_tool.h"
#include "ingest/pdf/pdf_pages.h"
#include "output/markdown_to_plain.h"
#include "output/render_output.h"
#include "output/unicode_font.h"

namespace tarvela {
namespace {

using testing::runTool;
using testing::TempFile;
using testing::toolInstalled;

// 18 October 2026, 09:30:00 UTC.
const std::chrono::system_clock::time_point kNow{std::chrono::seconds(1792315800)};

std::string pdfOf(const std::string& plainUtf8, const std::u16string& title = u"Documento") {
  return writePdf(u16(plainUtf8), title, kNow);
}

// The page texts through the program's own PDF reader (MuPDF), each line's
// runs of white space shown as one space.
std::vector<std::string> readBack(const std::string& pdf) {
  PdfReader reader;
  std::vector<std::string> pages;
  for (const std::u16string& page : extractPdfPages(pdf, reader, nullptr, nullptr)) pages.push_back(toUtf8(page));
  return pages;
}

// Non-empty lines, runs of white space as one space: what a reader can see.
std::string visible(const std::string& plainUtf8) {
  static const Regex space("[ \\t\\u00A0]+");
  static const Regex emptyLines("[\\n\\f]+");
  std::u16string text = space.replaceAll(u16(plainUtf8), u" ");
  text = emptyLines.replaceAll(text, u"\n");
  while (!text.empty() && text.back() == u'\n') text.pop_back();
  while (!text.empty() && text.front() == u'\n') text.erase(0, 1);
  return toUtf8(text);
}

std::string joinPages(const std::vector<std::string>& pages) {
  std::string out;
  for (const std::string& page : pages) {
    if (page.empty()) continue;
    if (!out.empty()) out += '\n';
    out += page;
  }
  return out;
}

// Checks with the independent tools when they are installed: qpdf finds no
// damage, and pdftotext reads `expected` (as visible() shows text).
void checkWithTools(const std::string& pdf, const std::string& expected) {
  const TempFile file("out.pdf", pdf);
  if (toolInstalled("qpdf")) {
    const testing::ToolResult check = runTool("qpdf --check " + file.quoted());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos) << check.output;
  }
  if (toolInstalled("pdftotext")) {
    const testing::ToolResult text = runTool("pdftotext -enc UTF-8 " + file.quoted() + " -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_EQ(visible(text.output), expected);
  }
}

// The structure of a written PDF, read with qpdf.
struct Inspected {
  int pages = 0;
  std::vector<std::string> contents;  // each page's content stream, decoded
  std::vector<std::string> mediaBoxes;
  std::string fontResources;  // the first page's /Font dictionary
  QPDFObjectHandle font;      // the font object of the first page
  std::map<std::string, std::string> info;
  bool embedsAFontFile = false;
  std::string version;
};

class PdfFile {
 public:
  explicit PdfFile(const std::string& bytes) : bytes_(bytes) {
    pdf_.processMemoryFile("written.pdf", bytes_.data(), bytes_.size());
  }

  Inspected inspect() {
    Inspected out;
    out.version = pdf_.getPDFVersion();
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf_).getAllPages()) {
      ++out.pages;
      QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
      out.contents.push_back(contents.isStream() ? bufferText(contents) : std::string());
      out.mediaBoxes.push_back(page.getObjectHandle().getKey("/MediaBox").unparse());
      if (out.pages == 1) {
        QPDFObjectHandle fonts = page.getObjectHandle().getKey("/Resources").getKey("/Font");
        out.fontResources = fonts.unparse();
        for (const std::string& key : fonts.getKeys()) out.font = fonts.getKey(key);
      }
    }
    QPDFObjectHandle info = pdf_.getTrailer().getKey("/Info");
    for (const std::string& key : info.getKeys()) out.info[key] = info.getKey(key).getUTF8Value();
    for (QPDFObjectHandle& object : pdf_.getAllObjects()) {
      if (object.isDictionary() && object.hasKey("/FontFile2")) out.embedsAFontFile = true;
    }
    return out;
  }

  static std::string bufferText(QPDFObjectHandle stream) {
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }

 private:
  std::string bytes_;
  QPDF pdf_;
};

// "5 0 R": how a dictionary refers to an indirect object.
std::string reference(QPDFObjectHandle object) {
  return std::to_string(object.getObjectID()) + " " + std::to_string(object.getGeneration()) + " R";
}

TEST(WritePdf, LatinTextStaysInHelvetica) {
  const std::string text =
      "Perché la città è così? Più caffè, però: € 2.000,00 — «virgolette» “doppie” ‘singole’ …\n"
      "Parentesi (tonde) e barra \\ rovescia; ÄÖÜ ß Œuvre Ÿ.\n"
      "\n"
      "[PERSONA_1] abita in via [INDIRIZZO_1].\n";
  const std::string pdf = pdfOf(text);
  PdfFile file(pdf);
  Inspected inspected = file.inspect();
  EXPECT_EQ(inspected.pages, 1);
  EXPECT_FALSE(inspected.embedsAFontFile);
  EXPECT_EQ(inspected.font.getKey("/Subtype").unparse(), "/Type1");
  EXPECT_EQ(inspected.font.getKey("/BaseFont").unparse(), "/Helvetica");
  EXPECT_EQ(inspected.font.getKey("/Encoding").unparse(), "/WinAnsiEncoding");
  EXPECT_EQ(joinPages(readBack(pdf)), visible(text));
  checkWithTools(pdf, visible(text));
}

// Polish, Greek and Cyrillic (and one such letter among Latin text) embed
// Liberation Sans as a composite font that reads back as the same text.
TEST(WritePdf, OtherScriptsEmbedTheUnicodeFont) {
  const std::string texts[] = {
      "Zażółć gęślą jaźń. Łódź, Gdańsk i Świnoujście.\n",
      "Η Αθήνα είναι η πρωτεύουσα της Ελλάδας.\n",
      "Москва — столица России. Ёлка, щука, объём.\n",
      "Contratto tra le parti (art. 5) — firma di Ωmega S.r.l.\n\nSeconda riga con € e “virgolette”.\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string pdf = pdfOf(text);
    PdfFile file(pdf);
    Inspected inspected = file.inspect();
    EXPECT_TRUE(inspected.embedsAFontFile);
    EXPECT_EQ(inspected.fontResources, "<< /LiberationSans " + reference(inspected.font) + " >>");
    QPDFObjectHandle type0 = inspected.font;
    EXPECT_EQ(type0.getKey("/Subtype").unparse(), "/Type0");
    EXPECT_EQ(type0.getKey("/BaseFont").unparse(), "/LiberationSans");
    EXPECT_EQ(type0.getKey("/Encoding").unparse(), "/Identity-H");
    QPDFObjectHandle cidFont = type0.getKey("/DescendantFonts").getArrayItem(0);
    EXPECT_EQ(cidFont.getKey("/Subtype").unparse(), "/CIDFontType2");
    EXPECT_EQ(cidFont.getKey("/CIDToGIDMap").unparse(), "/Identity");
    EXPECT_EQ(cidFont.getKey("/CIDSystemInfo").unparse(),
              "<< /Ordering (Identity) /Registry (Adobe) /Supplement 0 >>");
    QPDFObjectHandle descriptor = cidFont.getKey("/FontDescriptor");
    EXPECT_EQ(descriptor.getKey("/FontName").unparse(), "/LiberationSans");
    EXPECT_EQ(descriptor.getKey("/Flags").getIntValue(), 32);
    QPDFObjectHandle fontFile = descriptor.getKey("/FontFile2");
    EXPECT_EQ(fontFile.getDict().getKey("/Filter").unparse(), "/FlateDecode");
    EXPECT_EQ(fontFile.getDict().getKey("/Length1").getIntValue(), static_cast<long long>(unicodeFontFile().size()));
    EXPECT_EQ(PdfFile::bufferText(fontFile), std::string(unicodeFontFile())) << "the whole font, unchanged";

    // One width entry and one ToUnicode line per glyph drawn.
    const TrueTypeFont& font = loadUnicodeFont();
    std::set<char16_t> characters;
    for (char16_t c : u16(text)) {
      if (c != u'\n') characters.insert(c);
    }
    std::map<uint16_t, char16_t> glyphs;  // glyph -> a character drawn with it
    for (char16_t c : characters) glyphs.emplace(font.glyph(c), c);
    QPDFObjectHandle widths = cidFont.getKey("/W");
    ASSERT_EQ(widths.getArrayNItems(), static_cast<int>(2 * glyphs.size()));
    const std::string cmap = PdfFile::bufferText(type0.getKey("/ToUnicode"));
    int i = 0;
    for (const auto& [glyph, character] : glyphs) {
      EXPECT_EQ(widths.getArrayItem(i).getIntValue(), glyph);
      EXPECT_EQ(widths.getArrayItem(i + 1).getArrayItem(0).getIntValue(),
                static_cast<long long>(std::floor(font.advances[glyph] * 1000.0 / font.unitsPerEm + 0.5)));
      i += 2;
      char line[32];
      std::snprintf(line, sizeof line, "\n<%04x> <%04x>\n", glyph, character);
      EXPECT_NE(cmap.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(joinPages(readBack(pdf)), visible(text));
    checkWithTools(pdf, visible(text));
  }
}

// The text is never altered to fit: a character that neither Helvetica nor
// Liberation Sans draws refuses the whole PDF.
TEST(WritePdf, RefusesCharactersTheUnicodeFontLacks) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"emoji", u"Firmato \U0001F600\n"},
      {"Chinese", u"合同\n"},
      {"lone surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b\n"},
      {"control character", u"a\u0001b\n"},
      {"zero-width space", u"a\u200Bb\n"},
      {"form feed within a line", u"pagina\fpagina\n"},
  };
  for (const auto& [name, text] : cases) {
    try {
      writePdf(text, u"x", kNow);
      ADD_FAILURE() << name << ": written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::PdfUnsupportedText) << name;
      EXPECT_EQ(failure.message(), "PDF_UNSUPPORTED_TEXT") << name;
    }
  }
}

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "riga " + std::to_string(i) + "\n";
  return text;
}

// 49 lines to a page, at fixed baselines from 775.39 down by 14.7; at least
// one page; the final line break does not start a page of its own.
TEST(WritePdf, SetsFortyNineLinesToAnA4Page) {
  const std::pair<int, int> pagesForLines[] = {{0, 1}, {1, 1}, {48, 1}, {49, 1}, {50, 2}, {98, 2}, {99, 3}};
  for (const auto& [lines, pages] : pagesForLines) {
    const std::string text = numberedLines(lines);
    const std::string pdf = pdfOf(text);
    PdfFile file(pdf);
    Inspected inspected = file.inspect();
    EXPECT_EQ(inspected.pages, pages) << lines << " lines";
    for (const std::string& box : inspected.mediaBoxes) EXPECT_EQ(box, "[ 0 0 595.28 841.89 ]");
    const std::vector<std::string> read = readBack(pdf);
    ASSERT_EQ(read.size(), static_cast<size_t>(pages));
    if (lines >= 49) {
      EXPECT_EQ(read[0].substr(read[0].rfind('\n') + 1), "riga 49");
      EXPECT_NE(inspected.contents[0].find("1 0 0 1 56 775.39 Tm\n(riga 1) Tj"), std::string::npos);
      EXPECT_NE(inspected.contents[0].find("1 0 0 1 56 69.79 Tm\n(riga 49) Tj"), std::string::npos);
    }
    if (lines == 50) {
      EXPECT_EQ(read[1], "riga 50");
      EXPECT_NE(inspected.contents[1].find("1 0 0 1 56 775.39 Tm\n(riga 50) Tj"), std::string::npos);
    }
  }
  // An empty text gives one blank page; empty lines keep their place.
  EXPECT_EQ(readBack(pdfOf("")), std::vector<std::string>{""});
  PdfFile gap(pdfOf("uno\n\n\ndue\n"));
  EXPECT_NE(gap.inspect().contents[0].find("1 0 0 1 56 731.29 Tm\n(due) Tj"), std::string::npos);
}

// Long lines and words wider than the page break within the text width, in
// either font, and every character reaches the page once.
TEST(WritePdf, WrapsLongLinesAndWordsAtThePageWidth) {
  std::string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += "parola" + std::to_string(i) + " ";
  const std::string cases[] = {
      paragraph + "\n",
      std::string(400, 'W') + "\n",
      "Длинное: " + [] {
        std::string word;
        for (int i = 0; i < 150; ++i) word += "Ж";
        return word;
      }() + "\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    const std::string pdf = pdfOf(text);
    const std::vector<std::string> pages = readBack(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::string read = pages[0];
    EXPECT_GT(std::count(read.begin(), read.end(), '\n'), 1) << read;
    // Lines broke only where the text had a space or inside an overlong word.
    std::string rejoined;
    for (char c : read) {
      if (c != '\n') rejoined += c;
    }
    std::string original;
    for (char c : text) {
      if (c != '\n' && c != ' ') original += c;
    }
    rejoined.erase(std::remove(rejoined.begin(), rejoined.end(), ' '), rejoined.end());
    EXPECT_EQ(rejoined, original);
    // pdftotext sees the same lines as the program's reader.
    checkWithTools(pdf, read);
  }
  // A W is 944/1000 of 10.5 points, 9.912 points: 48 fit (475.776), 49 do not.
  const std::vector<std::string> ws = readBack(pdfOf(std::string(400, 'W') + "\n"));
  EXPECT_EQ(ws[0].substr(0, ws[0].find('\n')), std::string(48, 'W'));
}

TEST(WritePdf, RecordsTitleProducerCreatorAndDates) {
  const std::string pdf = pdfOf("Testo\n", u"Contratto – Ωmega (bozza)");
  PdfFile file(pdf);
  Inspected inspected = file.inspect();
  EXPECT_EQ(inspected.info.at("/Title"), "Contratto – Ωmega (bozza)");
  EXPECT_EQ(inspected.info.at("/Producer"), "Tarvela");
  EXPECT_EQ(inspected.info.at("/Creator"), "Tarvela");
  EXPECT_EQ(inspected.info.at("/CreationDate"), "D:20261018093000Z");
  EXPECT_EQ(inspected.info.at("/ModDate"), "D:20261018093000Z");
  EXPECT_EQ(inspected.version, "1.5");
  // The same text, title and time give the same bytes.
  EXPECT_EQ(pdf, pdfOf("Testo\n", u"Contratto – Ωmega (bozza)"));
}

// renderOutput's "pdf": the PDF shows exactly the plain text returned with it.
TEST(RenderOutputPdf, ShowsThePlainTextItReturns) {
  const std::u16string markdown = u"<!-- parte 1 di 2 -->\n# Titolo\n\n**Grassetto** e _corsivo_\n\n| a | b |\n|---|---|\n| 1 | 2 |";
  const RenderedOutput out = renderOutput(markdown, "pdf", u"contratto");
  EXPECT_EQ(out.mime, "application/pdf");
  EXPECT_EQ(out.text, markdownToPlain(markdown));
  EXPECT_EQ(out.bytes.compare(0, 8, "%PDF-1.5"), 0);
  EXPECT_EQ(joinPages(readBack(out.bytes)), visible(toUtf8(out.text)));
  PdfFile file(out.bytes);
  EXPECT_EQ(file.inspect().info.at("/Title"), "contratto");

  try {
    renderOutput(u"Ciao \U0001F44B", "pdf", u"x");
    ADD_FAILURE() << "an emoji was written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::PdfUnsupportedText);
  }
  EXPECT_EQ(renderOutput(u"Ciao \U0001F44B", "txt", u"x").text, u"Ciao \U0001F44B\n");
}

}  // namespace
}  // namespace tarvela
