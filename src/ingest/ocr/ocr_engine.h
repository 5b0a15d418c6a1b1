// OcrEngine: one instance of the OCR engine (Tesseract, LSTM recogniser only)
// with the Italian and English language data loaded together.
//
// The language data come from the asset store compiled into the program
// ("/ocr/lang/ita.traineddata", "/ocr/lang/eng.traineddata"); nothing is read
// from the system's data folders and nothing is fetched. Creating an instance
// takes a noticeable fraction of a second, so instances are kept and reused
// (see ocr_lanes.h).
//
// Thread-safety: one instance recognises one image at a time; callers
// serialise access. Distinct instances may run in parallel.
#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "ingest/ocr/ocr_page.h"

namespace tesseract {
class TessBaseAPI;
}

namespace tarvela {

class OcrEngine {
 public:
  // Throws Failure (ComponentMissing) when the engine cannot be created or
  // does not load both languages.
  OcrEngine();
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // The text of the image, lines separated by "\n". `dotsPerInch` is the
  // image's resolution. Stops promptly once `stop` is requested and then
  // throws Failure (OcrCancelled); throws Failure (Message) when recognition
  // fails.
  std::u16string recognise(const RgbImage& image, int dotsPerInch, std::stop_token stop);

  // The languages loaded, in order ("ita", "eng").
  std::vector<std::string> languages() const;

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace tarvela
