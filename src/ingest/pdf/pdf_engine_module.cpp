// The entry point of the PDF engine module.
#include "ingest/pdf/pdf_engine.h"

namespace tarvela {
namespace {

class ModuleEngine final : public PdfEngine {
 public:
  std::vector<std::u16string> extractPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                           const std::function<void(int pageCount)>& checkPageCount) override {
    return readPdfPages(bytes, reader, ocr, checkPageCount);
  }
};

}  // namespace
}  // namespace tarvela

// C linkage keeps the name unmangled, so dlsym finds it by the string in kPdfEngineEntry.
extern "C" __attribute__((visibility("default"))) tarvela::PdfEngine* tarvela_pdf_engine(int version) {
  // Built on the first call and shared by later ones; callers cannot delete it through PdfEngine,
  // whose destructor is protected.
  static tarvela::ModuleEngine engine;
  return version == tarvela::kPdfEngineVersion ? &engine : nullptr;
}
