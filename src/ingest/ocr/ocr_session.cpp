// The light part of an OCR session: what a program needs to create, pass and
// end one without loading the OCR engine (the work on pages is in
// ocr_session_pages.cpp, inside the PDF engine module).
#include "ingest/ocr/ocr_session.h"

#include <algorithm>
#include <thread>

namespace tarvela {

int ocrLanes() noexcept {
  static const int lanes = std::thread::hardware_concurrency() >= 4 ? 2 : 1;
  return lanes;
}

OcrSession::OcrSession(std::stop_token signal, StartCallback onStart, ProgressCallback onProgress, int lanes)
    : signal_(std::move(signal)), onStart_(std::move(onStart)), onProgress_(std::move(onProgress)),
      lanes_(std::max(1, lanes)) {}

OcrSession::~OcrSession() { end(); }

void OcrSession::end() noexcept { stopOnCancel_.reset(); }

}  // namespace tarvela
