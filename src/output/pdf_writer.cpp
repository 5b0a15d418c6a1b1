/*
 * Turns plain text into the bytes of a PDF in one pass. writePdf wraps buildPdf and sorts out its
 * exceptions. buildPdf picks the font first, because layoutPdfLines wraps with that font's
 * advances and the page loop must draw with the same font it was measured in. Each page then
 * becomes one content stream, and the finished document is serialized to memory. Unencodable text
 * is refused before layout, so the page loop can encode without checking again.
 */
#include "output/pdf_writer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"
#include "output/helvetica_metrics.h"
#include "output/pdf_layout.h"
#include "output/pdf_unicode_font.h"
#include "output/unicode_font.h"

namespace tarvela {
namespace {

using Object = QPDFObjectHandle;

// Helvetica's advance of every UTF-16 code unit (0 for those it cannot write).
const std::vector<uint16_t>& helveticaAdvances() {
  // Filled on the first call and shared by later ones; initialization of a function-local static
  // is thread-safe, so concurrent writers need no lock.
  static const std::vector<uint16_t> advances = [] {
    std::vector<uint16_t> table(0x10000);
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c < 0x10000; ++c) table[c] = helveticaAdvance(c);
    return table;
  }();
  return advances;
}

// Line breaks and tabs are never drawn: the layout turns them into lines and
// spaces.
bool layoutCharacter(char32_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; }

// Decides the font for the whole document: a single character without a WinAnsi code moves all of
// the text to the embedded font. Empty text passes, so it gets Helvetica.
bool helveticaWritesAll(std::u16string_view text) {
  for (size_t at = 0; at < text.size();) {
    const CodePoint c = codePointAt(text, at);
    at += c.units;
    if (!layoutCharacter(c.value) && winAnsiCode(c.value) == 0) return false;
  }
  return true;
}

// Throws PdfUnsupportedText unless the embedded font draws every character.
void requireEncodable(const EmbeddedUnicodeFont& font, std::u16string_view text) {
  for (size_t at = 0; at < text.size();) {
    const CodePoint c = codePointAt(text, at);
    at += c.units;
    if (layoutCharacter(c.value)) continue;
    // The unit count is tested first, so the casts to char16_t only see values that fit. A pair of
    // surrogates fails on its count, a lone one on the surrogate tests.
    if (c.units != 1 || isHighSurrogate(static_cast<char16_t>(c.value)) ||
        isLowSurrogate(static_cast<char16_t>(c.value)) || !font.canEncode(c.value)) {
      throw Failure::pdfUnsupportedText();
    }
  }
}

// A PDF literal string of WinAnsiEncoding bytes. REQUIRES: every character
// is writable in Helvetica.
void appendWinAnsi(std::u16string_view text, std::string& out) {
  out += '(';
  for (char16_t c : text) {
    const char code = static_cast<char>(winAnsiCode(c));
    // Parentheses delimit a literal string and the backslash escapes, so the three are written
    // with a backslash in front: "a(b" becomes "(a\(b)".
    if (code == '(' || code == ')' || code == '\\') out += '\\';
    out += code;
  }
  out += ')';
}

// "D:YYYYMMDDHHmmSSZ", in UTC.
std::string pdfDate(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  // gmtime_r fills the caller's struct; gmtime would share one static buffer between threads.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
  return text;
}

// The baseline of line j of a page, in hundredths of a point: 841.89 − 56 −
// 10.5 − j × 14.7, kept in integers so no rounding creeps in down the page.
std::string baseline(int j) {
  const int hundredths = 77539 - j * 1470;
  char text[24];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

std::string buildPdf(std::u16string_view plain, std::u16string_view title, std::chrono::system_clock::time_point now) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.emptyPDF();

  Object info = Object::newDictionary();
  info.replaceKey("/Title", Object::newUnicodeString(toUtf8(title)));
  info.replaceKey("/Producer", Object::newUnicodeString("Tarvela"));
  info.replaceKey("/Creator", Object::newUnicodeString("Tarvela"));
  const std::string date = pdfDate(now);
  info.replaceKey("/CreationDate", Object::newString(date));
  info.replaceKey("/ModDate", Object::newString(date));
  pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

  // The font: Helvetica when it writes everything, else the Unicode font.
  std::optional<EmbeddedUnicodeFont> unicodeFont;
  // Points either at the static Helvetica table or at the one held by unicodeFont, which is
  // declared in the same scope and so lives through the layout.
  const std::vector<uint16_t>* advances = &helveticaAdvances();
  int unitsPerEm = kHelveticaUnitsPerEm;
  std::string resourceName = "/Helvetica";
  Object font;
  if (helveticaWritesAll(plain)) {
    font = pdf.makeIndirectObject(
        Object::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
  } else {
    const TrueTypeFont* parsed = nullptr;
    try {
      parsed = &loadUnicodeFont();
    } catch (const Failure&) {
      // By now Helvetica has been ruled out, so without the Unicode font there is nothing left to
      // draw this text with, and the caller gets the same error as for an unsupported character.
      throw Failure::pdfUnsupportedText();
    }
    unicodeFont.emplace(pdf, *parsed);
    requireEncodable(*unicodeFont, plain);
    advances = &unicodeFont->advances();
    unitsPerEm = parsed->unitsPerEm;
    resourceName = std::string("/") + kUnicodeFontName;
    font = unicodeFont->fontObject();
  }

  // The lines are views, not copies, so this buffer is declared outside the loop and left
  // untouched until the last page is built.
  std::u16string expanded;
  const std::vector<std::u16string_view> lines = layoutPdfLines(plain, *advances, unitsPerEm, expanded);

  Object mediaBox = Object::parse("[0 0 595.28 841.89]");
  QPDFPageDocumentHelper pages(pdf);
  // Rounds up: 49 lines give (49 + 48) / 49 = 1 page, 50 lines give 98 / 49 = 2. Text without
  // lines still gets one blank page.
  const size_t pageCount = lines.empty() ? 1 : (lines.size() + kPdfLinesPerPage - 1) / kPdfLinesPerPage;
  std::string content;
  for (size_t p = 0; p < pageCount; ++p) {
    content.clear();
    content += "BT\n0 g\n" + resourceName + " 10.5 Tf\n";
    const size_t first = p * kPdfLinesPerPage;
    for (size_t i = first; i < lines.size() && i < first + kPdfLinesPerPage; ++i) {
      // A blank line draws nothing but keeps its place, since the baseline comes from the index.
      // Tm sets an absolute position, so skipping a line does not shift the next.
      if (lines[i].empty()) continue;
      content += "1 0 0 1 56 " + baseline(static_cast<int>(i - first)) + " Tm\n";
      if (unicodeFont) {
        unicodeFont->encode(lines[i], content);
      } else {
        appendWinAnsi(lines[i], content);
      }
      content += " Tj\n";
    }
    content += "ET\n";

    Object fonts = Object::newDictionary();
    fonts.replaceKey(resourceName, font);
    Object resources = Object::newDictionary();
    resources.replaceKey("/Font", fonts);
    Object page = Object::newDictionary();
    page.replaceKey("/Type", Object::newName("/Page"));
    page.replaceKey("/MediaBox", mediaBox);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", pdf.newStream(content));
    pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  // Comes after the last encode call and before the writer serializes the document.
  if (unicodeFont) unicodeFont->finish();

  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.setCompressStreams(true);
  // Derives the file identifier from the content rather than from the time or random data;
  // otherwise equal inputs would give different bytes.
  writer.setDeterministicID(true);
  writer.write();
  const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
  // Built with an explicit length because compressed streams can contain zero bytes.
  return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

}  // namespace

std::string writePdf(std::u16string_view plain, std::u16string_view title, std::chrono::system_clock::time_point now) {
  try {
    // The order of the handlers matters, as the first match wins: bad_alloc is a std::exception
    // and would otherwise be reported as a failed PDF write.
    return buildPdf(plain, title, now);
  } catch (const Failure&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // The library's own message may quote the objects being written: it is
    // not passed on.
    throw Failure::pdfWriteFailed();
  }
}

}  // namespace tarvela
