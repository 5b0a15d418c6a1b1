// Text of a PDF, one string per page, with OCR of the pages that carry
// (almost) no text.
//
// The work is done by the PDF engine module (pdf_engine.h), loaded on the
// first call: this header and its functions link none of the PDF or OCR
// libraries.
//
// Pages are read one at a time: each page's lines are rebuilt from its text
// fragments (see page_lines.h) and its resources released before the next.
// The thin pages (see page_text.h) are then handed to the OCR session, when
// one is given, on up to `lanes()` threads; an OCR text replaces a page's
// text only when it has more non-white-space characters.
//
// Thread-safety: extractPdfPages may run on any thread; it blocks until
// every page is done, calling the OCR session's callbacks from its lanes.
#pragma once

#include "ingest/input_limits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/ocr/ocr_session.h"
#include "ingest/pdf/page_text.h"
#include "ingest/pdf/pdf_reader.h"
#include "ingest/line_repair/rejoin_broken_lines.h"

namespace tarvela {

// More pages than this are refused before any page is read.
inline constexpr int kMaxPdfPages = limits::kMaxPdfPages;

// The page texts of a PDF, in page order, lines separated by "\n".
// `ocr` and `checkPageCount` may be null/empty; `checkPageCount` receives the
// page count as soon as the PDF is open and may throw to stop.
// Throws Failure: PdfPasswordProtected, PdfDamaged, InputTooLarge ("pages")
// for more than 1,000 pages, ComponentMissing when the PDF engine cannot be
// loaded, and every failure of checkPageCount and of the OCR session
// (OcrCancelled included), unchanged. The document is released in every case.
std::vector<std::u16string> extractPdfPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                            const std::function<void(int pageCount)>& checkPageCount);

}  // namespace tarvela
