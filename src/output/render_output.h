// renderOutput: the one dispatch that turns a Markdown text into the bytes of
// a produced file, and the text that file shows.
//
// The shown text is what token counts, the clipboard and the Session map's
// bookkeeping use: the Markdown itself for "md", its plain form otherwise.
//
// Thread-safety: pure function. May throw Failure (an unknown format, or a
// writer that is not available).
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
