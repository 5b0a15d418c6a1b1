/*
 * Turns one input's bytes into a kind and a list of page texts, with size checks before and after
 * the work. The detected kind picks one of three branches; each fills the same page list, so the
 * length check at the end covers them all.
 */
#include "ingest/extract_document.h"

#include <cmath>

#include "core/failure.h"
#include "ingest/docx/docx_to_markdown.h"
#include "ingest/format_detection.h"
#include "ingest/input_limits.h"
#include "ingest/pdf/pdf_pages.h"
#include "ingest/text_decoding.h"

namespace tarvela {
namespace {

std::vector<std::u16string> docxPages(std::string_view bytes) {
  const double unpacked = zipUncompressedSize(bytes);
  // NaN compares false with everything, so the limit check below would let an unreadable directory
  // through; infinity, from a ZIP64 size marker, does exceed the limit there.
  if (std::isnan(unpacked)) throw Failure::docxCorrupt();
  if (unpacked > limits::kMaxUnpackedBytes) throw Failure::inputTooLarge("zip");
  try {
    return {docxToMarkdown(bytes)};
  } catch (const Failure& f) {
    if (f.kind() == FailureKind::InputTooLarge) throw;
    throw Failure::docxCorrupt();
  } catch (const std::exception&) {
    // Whatever went wrong inside the archive, the user sees one reason.
    throw Failure::docxCorrupt();
  }
}

}  // namespace

IngestedDocument extractDocument(std::u16string_view fileName, std::string_view bytes, PdfReader* pdfReader,
                                 OcrSession* ocrSession, const std::function<void(int)>& checkPageCount) {
  if (bytes.size() > limits::kMaxInputBytes) throw Failure::inputTooLarge("bytes");
  IngestedDocument document;
  document.kind = sniffFormat(fileName, bytes);
  if (document.kind == "pdf") {
    if (!pdfReader) throw Failure::componentMissing("PDF reader");
    document.pages = extractPdfPages(bytes, *pdfReader, ocrSession, checkPageCount);
  } else if (document.kind == "docx") {
    document.pages = docxPages(bytes);
  } else {
    document.pages = splitFormFeedPages(decodeText(bytes));
  }
  // Counts UTF-16 code units, so a surrogate pair counts as two; a total of exactly 20,000,000
  // still passes.
  size_t total = 0;
  for (const auto& page : document.pages) total += page.size();
  if (total > limits::kMaxTextLength) throw Failure::inputTooLarge("text");
  return document;
}

}  // namespace tarvela
