// Format sniffing and text decoding with the input limits: any bytes under
// any of the accepted names are read or refused with a Failure, and a text
// file's pages stay inside the text limit.
#include "core/failure.h"
#include "fuzz_input.h"
#include "ingest/extract_document.h"
#include "ingest/format_detection.h"
#include "ingest/input_limits.h"
#include "ingest/text_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  if (size == 0) return 0;
  // The first byte picks the name the file arrives under.
  static const char16_t* kNames[] = {u"a.txt", u"a.md", u"a.markdown", u"a.docx", u"a.rtf", u"a"};
  const std::u16string_view name = kNames[data[0] % 6];
  const std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);
  try {
    (void)sniffFormat(name, bytes);
    (void)zipUncompressedSize(bytes);
    const std::u16string text = decodeText(bytes);
    (void)splitFormFeedPages(text);
    if (bytes.substr(0, 2) != "%P") {
      const IngestedDocument document = extractDocument(name, bytes, nullptr, nullptr, nullptr);
      size_t total = 0;
      for (const auto& page : document.pages) total += page.size();
      fuzz::require(total <= limits::kMaxTextLength, "pages within the text limit");
    }
  } catch (const Failure&) {
  }
  return 0;
}
