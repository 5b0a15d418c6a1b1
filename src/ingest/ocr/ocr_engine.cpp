/*
 * Wraps one Tesseract instance: construction loads both languages from memory, and recognition
 * then turns one image at a time into text. The engine holds state between calls, so an image is
 * set, recognised, read and cleared in that order, and the failure paths after recognition clear
 * it too.
 */
#include "ingest/ocr/ocr_engine.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include "assets/asset_store.h"
#include "core/failure.h"
#include "core/utf.h"

namespace tarvela {
namespace {

constexpr const char* kLanguages = "ita+eng";
constexpr std::string_view kLanguageFolder = "/ocr/lang/";

Failure engineMissing() { return Failure::componentMissing("motore OCR"); }

// Hands the engine the language files it asks for from the asset store,
// whatever folder it names: only the file name is looked up.
bool readLanguageData(const char* fileName, std::vector<char>* data) {
  std::string_view name(fileName);
  if (size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string key(kLanguageFolder);
  key += name;
  std::optional<std::string_view> bytes = asset(key);
  if (!bytes) return false;
  data->assign(bytes->begin(), bytes->end());
  return true;
}

// The engine calls this during recognition with the monitor's cancel_this pointer, so the token
// behind it must outlive that call.
bool cancelRequested(void* stop, int /*words*/) { return static_cast<std::stop_token*>(stop)->stop_requested(); }

}  // namespace

OcrEngine::OcrEngine() : api_(std::make_unique<tesseract::TessBaseAPI>()) {
  std::optional<std::string_view> primary = asset(std::string(kLanguageFolder) + "ita.traineddata");
  if (!primary) throw engineMissing();
  // The engine's diagnostics would go to stderr; the program logs nothing.
  api_->SetVariable("debug_file", "/dev/null");
  // A non-zero size tells Init that its first argument is language data in memory, not a folder
  // path; the callback supplies further files.
  int rc = api_->Init(primary->data(), static_cast<int>(primary->size()), kLanguages, tesseract::OEM_LSTM_ONLY,
                      nullptr, 0, nullptr, nullptr, false, readLanguageData);
  // Init can succeed with only some of the languages loaded, so the loaded list is compared too,
  // order included.
  if (rc != 0 || languages() != std::vector<std::string>{"ita", "eng"}) throw engineMissing();
}

OcrEngine::~OcrEngine() {
  if (api_) api_->End();
}

std::vector<std::string> OcrEngine::languages() const {
  std::vector<std::string> loaded;
  api_->GetLoadedLanguagesAsVector(&loaded);
  return loaded;
}

std::u16string OcrEngine::recognise(const RgbImage& image, int dotsPerInch, std::stop_token stop) {
  if (stop.stop_requested()) throw Failure::ocrCancelled();
  api_->SetImage(image.pixels.data(), image.width, image.height, 3, static_cast<int>(image.stride));
  api_->SetSourceResolution(dotsPerInch);
  tesseract::ETEXT_DESC monitor;
  monitor.cancel = cancelRequested;
  monitor.cancel_this = &stop;
  int rc = api_->Recognize(&monitor);
  // Tested before rc, so a stop during recognition counts as cancelled even if the engine also
  // reports an error.
  if (stop.stop_requested()) {
    api_->Clear();
    throw Failure::ocrCancelled();
  }
  if (rc != 0) {
    api_->Clear();
    throw Failure::ocrFailed();
  }
  // The returned array belongs to the caller and is independent of the engine's results, so it
  // outlives Clear.
  std::unique_ptr<char[]> text(api_->GetUTF8Text());
  api_->Clear();
  return text ? fromUtf8(text.get()) : std::u16string();
}

}  // namespace tarvela
