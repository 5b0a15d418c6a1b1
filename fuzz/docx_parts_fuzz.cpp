// The DOCX reader on a valid package whose document, numbering and styles
// parts are the fuzzer's (separated in the input by "\x00\x00"), so the
// mutations reach the WordprocessingML reading rather than the ZIP layer.
#include "core/failure.h"
#include "fuzz_input.h"
#include "ingest/docx/docx_to_markdown.h"
#include "output/zip_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::string_view input = fuzz::bytesOf(data, size);
  std::string parts[3];
  size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t cut = i < 2 ? input.find(std::string_view("\0\0", 2), from) : std::string_view::npos;
    parts[i] = std::string(input.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
    if (cut == std::string_view::npos) break;
    from = cut + 2;
  }
  std::vector<ZipEntry> entries;
  entries.push_back({"[Content_Types].xml",
                     "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"});
  entries.push_back({"word/document.xml", parts[0]});
  if (!parts[1].empty()) entries.push_back({"word/numbering.xml", parts[1]});
  if (!parts[2].empty()) entries.push_back({"word/styles.xml", parts[2]});
  try {
    (void)docxToMarkdown(writeZip(std::move(entries)));
  } catch (const Failure&) {
  }
  return 0;
}
