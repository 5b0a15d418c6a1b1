/*
 * Picks the writer for a format and pairs the file's bytes with the text it shows; Markdown
 * returns early, before any plain form is computed.
 */
#include "output/render_output.h"

#include <chrono>

#include "core/utf.h"
#include "output/docx_writer.h"
#include "output/markdown_to_plain.h"
#include "output/output_formats.h"
#include "output/pdf_writer.h"

namespace tarvela {

RenderedOutput renderOutput(std::u16string_view markdown, const std::string& format, std::u16string_view name) {
  const OutputFormat& f = outputFormat(format);
  if (f.key == "md") return {toUtf8(markdown), f.mime, std::u16string(markdown)};
  std::u16string plain = markdownToPlain(markdown);
  // Braced initializers are evaluated left to right, so plain is converted before it is moved
  // from.
  if (f.key == "txt") return {toUtf8(plain), f.mime, std::move(plain)};
  if (f.key == "docx") return {makeDocx(markdown), f.mime, std::move(plain)};
  // The PDF shows exactly the plain text returned with it.
  std::string pdf = writePdf(plain, name, std::chrono::system_clock::now());
  return {std::move(pdf), f.mime, std::move(plain)};
}

}  // namespace tarvela
