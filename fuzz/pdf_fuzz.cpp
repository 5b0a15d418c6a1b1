// The PDF reader through the engine module, text extraction without OCR:
// pages or a Failure, never a crash.
#include "core/failure.h"
#include "fuzz_input.h"
#include "ingest/pdf/pdf_pages.h"
#include "ingest/pdf/pdf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  static PdfReader reader;
  try {
    (void)extractPdfPages(fuzz::bytesOf(data, size), reader, nullptr, nullptr);
  } catch (const Failure&) {
  }
  return 0;
}
