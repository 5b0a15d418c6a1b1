#include "output/render_output.h"

#include "core/failure.h"
#include "core/utf.h"
#include "output/docx_writer.h"
#include "output/markdown_to_plain.h"
#include "output/output_formats.h"

namespace tarvela {

RenderedOutput renderOutput(std::u16string_view markdown, const std::string& format, std::u16string_view) {
  const OutputFormat& f = outputFormat(format);
  if (f.key == "md") return {toUtf8(markdown), f.mime, std::u16string(markdown)};
  std::u16string plain = markdownToPlain(markdown);
  if (f.key == "txt") return {toUtf8(plain), f.mime, std::move(plain)};
  if (f.key == "docx") return {makeDocx(markdown), f.mime, std::move(plain)};
  // The PDF writer is not part of this build yet.
  throw Failure::componentMissing("PDF writer");
}

}  // namespace tarvela
