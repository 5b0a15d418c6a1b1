// The PDF writer: a plain text set in one sans-serif font on A4 pages, and
// nothing else (no images, styles or outlines) — the "Lightweight PDF"
// output.
//
// The text is set in Helvetica, which every PDF reader has, when each of its
// characters is writable there (helvetica_metrics.h); the file then embeds no
// font. Otherwise the program's Unicode font (Liberation Sans Regular,
// unicode_font.h) is embedded whole as a composite font. A character that
// font cannot draw either (an emoji, anything outside the Basic Multilingual
// Plane, a control character without a glyph, a lone surrogate) makes the
// writer refuse the text rather than alter it.
//
// Layout (pdf_layout.h): 56-point margins, 10.5-point type, 14.7-point line
// spacing, 49 lines per page, lines wrapped at the 483.28-point text width;
// at least one page. Line breaks ("\n", "\r\n", "\r") and tabs (four
// spaces) are layout, never drawn, so they never decide the font.
//
// The document information holds the title, "Tarvela" as producer and
// creator, and the time of writing as creation and modification dates.
// Streams are Flate-compressed and objects go into object streams (PDF 1.5);
// the same text, title and time always give the same bytes.
//
// Errors (thrown as Failure, before any page is built):
//   - PdfUnsupportedText ("PDF_UNSUPPORTED_TEXT") when a character cannot be
//     drawn, or the Unicode font cannot be loaded;
//   - Message "Impossibile scrivere il PDF." when the PDF library fails.
//
// Thread-safety: may run on any thread, several at once.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tarvela {

// The PDF of a plain text (markdownToPlain's output: renderOutput converts
// the Markdown once and hands the same text to the writer and to the
// caller). `title` goes into the document information; `now` is the time of
// writing. Lone surrogates in the title are written as U+FFFD.
std::string writePdf(std::u16string_view plain, std::u16string_view title, std::chrono::system_clock::time_point now);

}  // namespace tarvela
