// renderOutput: the one dispatch that turns a Markdown text into the bytes of
// a produced file, and the text that file shows.
//
// The shown text is what token counts, the clipboard and the Session map's
// bookkeeping use: the Markdown itself for "md", its plain form otherwise.
//
// "pdf" is writePdf (pdf_writer.h) of the plain form, which is also the text
// returned with it; the PDF carries the time of writing, so its bytes differ
// from one call to the next.
//
// Errors: Failure for an unknown format, and the writers' own failures
// (PdfUnsupportedText for a text the PDF fonts cannot draw).
//
// Thread-safety: may run on any thread, several at once.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

struct RenderedOutput {
  std::string bytes;  // the file's content
  std::string mime;   // its MIME type (see outputFormats)
  std::u16string text;  // the text the file shows
};

// `format` is "md", "txt", "pdf" or "docx"; `name` is the base name (the
// PDF's title).
RenderedOutput renderOutput(std::u16string_view markdown, const std::string& format, std::u16string_view name);

}  // namespace tarvela
