// The PDF engine: the part of PDF extraction that runs the PDF library
// (MuPDF) and the OCR engine (Tesseract with its language data).
//
// Those libraries and data are large and slow to load, and most runs of the
// programs never read a PDF. The engine is therefore built as a module of its
// own, next to the executables, and loaded on the first PDF (see
// pdf_engine_loader.h); everything else reaches it through extractPdfPages
// (pdf_pages.h). The module and the programs are built together by the same
// compiler, so the interface is a plain C++ class; its single entry point
// checks the interface version so that a stale module is refused rather than
// called.
//
// Thread-safety: as extractPdfPages.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/pdf/pdf_pages.h"

namespace tarvela {

class PdfEngine {
 public:
  // The in-process extraction (readPdfPages) behind extractPdfPages.
  virtual std::vector<std::u16string> extractPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                                   const std::function<void(int pageCount)>& checkPageCount) = 0;

 protected:
  ~PdfEngine() = default;
};

// Raised whenever the interface above (or a type it passes) changes.
inline constexpr int kPdfEngineVersion = 1;

// The module's entry point, by name: `PdfEngine* (int version)`, returning
// the engine (alive for the whole run) or nullptr for another version.
inline constexpr char kPdfEngineEntry[] = "tarvela_pdf_engine";
using PdfEngineEntry = PdfEngine* (*)(int version);

// What extractPdfPages does, run in this process: the module's work. Same
// contract as extractPdfPages.
std::vector<std::u16string> readPdfPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                         const std::function<void(int pageCount)>& checkPageCount);

// The page texts of an open document, without OCR. Throws Failure
// (PdfDamaged) when a page cannot be read.
std::vector<std::u16string> pdfPageLines(const PdfDocument& document);

}  // namespace tarvela
