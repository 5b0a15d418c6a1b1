// PdfReader: the program's handle on the PDF library (MuPDF), and the
// documents it opens.
//
// A reader is a light handle: constructing one loads and creates nothing.
// open() and the documents belong to the PDF engine (pdf_engine.h), which the
// programs load on first need through extractPdfPages (pdf_pages.h). The
// library's context is created on the first open() (and again after a failed
// creation). Documents opened with it share that context; every call
// into the library takes the reader's lock, so a reader and its documents may
// be used from several threads (OCR lanes render pages while another thread
// waits), one call at a time. Text extraction is cheap next to OCR, so the
// serialisation costs little. Page objects are loaded for each call and
// released before it returns; the library's resource cache is bounded.
//
// Errors (all thrown as Failure):
//   - PdfPasswordProtected: the file needs a user password (files with only
//     an owner password open);
//   - PdfDamaged: the file or a page cannot be parsed, or has no pages;
//   - ComponentMissing: the library cannot start;
//   - Message: the library ran out of memory.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "ingest/ocr/ocr_page.h"
#include "ingest/pdf/page_lines.h"

namespace tarvela {

class PdfDocument;

class PdfReader {
 public:
  PdfReader() = default;
  ~PdfReader() = default;
  PdfReader(const PdfReader&) = delete;
  PdfReader& operator=(const PdfReader&) = delete;

  // Opens a PDF held in memory. REQUIRES: `bytes` outlive the document.
  PdfDocument open(std::string_view bytes);

  struct Library;

 private:
  std::once_flag libraryOnce_;
  std::shared_ptr<Library> library_;
};

class PdfDocument {
 public:
  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) = delete;
  ~PdfDocument();

  int pageCount() const noexcept { return pageCount_; }

  // The text fragments of a page (0-based): each line of text the library
  // finds, with the origin of its first glyph in the page's PDF space.
  std::vector<TextFragment> pageFragments(int index) const;

  // The page's size in points as displayed.
  PageSize pageSize(int index) const;

  // The page drawn for printing at `scale` on a white RGB image of exactly
  // width x height pixels.
  RgbImage renderPage(int index, double scale, int width, int height) const;

 private:
  friend class PdfReader;
  struct Handle;
  PdfDocument(std::shared_ptr<PdfReader::Library> library, Handle* handle, int pageCount);

  std::shared_ptr<PdfReader::Library> library_;
  Handle* handle_;
  int pageCount_;
};

}  // namespace tarvela
