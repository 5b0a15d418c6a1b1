// The DOCX reader on any bytes (the ZIP and XML layers): Markdown or a
// Failure, never a crash.
#include "core/failure.h"
#include "fuzz_input.h"
#include "ingest/docx/docx_to_markdown.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  try {
    (void)docxToMarkdown(fuzz::bytesOf(data, size));
  } catch (const Failure&) {
  }
  return 0;
}
