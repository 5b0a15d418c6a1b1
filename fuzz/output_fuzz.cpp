// Writing: Markdown to plain text never fails; every DOCX written reads back
// through the program's own DOCX reader; a ZIP of the input's pieces reads
// back entry for entry.
#include "fuzz_input.h"
#include "ingest/docx/docx_package.h"
#include "ingest/docx/docx_to_markdown.h"
#include "output/docx_writer.h"
#include "output/markdown_to_plain.h"
#include "output/zip_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::u16string markdown = fuzz::utf16Units(data, size);
  (void)markdownToPlain(markdown);
  const std::string docx = makeDocx(markdown);
  try {
    (void)docxToMarkdown(docx);
  } catch (const std::exception&) {
    fuzz::require(false, "a written DOCX reads back");
  }
  std::vector<ZipEntry> entries;
  const std::string_view bytes = fuzz::bytesOf(data, size);
  for (size_t i = 0; i < 3; ++i) {
    entries.push_back({"part-" + std::to_string(i), std::string(bytes.substr(i * size / 3, size / 3)), i == 1});
  }
  const std::vector<ZipEntry> expected = entries;
  const std::string zip = writeZip(std::move(entries));
  const docx::DocxPackage package(zip);
  for (const ZipEntry& e : expected) fuzz::require(package.read(e.name) == e.bytes, "a written ZIP reads back");
  return 0;
}
