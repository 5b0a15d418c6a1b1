/*
 * Forwards each call to the engine module, loading it if needed, so a load failure surfaces before
 * checkPageCount runs.
 */
#include "ingest/pdf/pdf_pages.h"

#include "ingest/pdf/pdf_engine_loader.h"

namespace tarvela {

std::vector<std::u16string> extractPdfPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                            const std::function<void(int pageCount)>& checkPageCount) {
  return pdfEngine().extractPages(bytes, reader, ocr, checkPageCount);
}

}  // namespace tarvela
