#include "core/failure.h"

namespace tarvela {

Failure Failure::inputTooLarge(const std::string& what) {
  return Failure(FailureKind::InputTooLarge, "Input troppo grande (" + what + ").", what);
}

Failure Failure::docxCorrupt() {
  return Failure(FailureKind::DocxCorrupt, "DOCX danneggiato o illeggibile.");
}

Failure Failure::pdfPasswordProtected() {
  return Failure(FailureKind::PdfPasswordProtected, "PDF protetto da password.");
}

Failure Failure::pdfDamaged(const std::string& detail) {
  return Failure(FailureKind::PdfDamaged, detail.empty() ? "PDF danneggiato o illeggibile." : detail);
}

Failure Failure::pdfUnsupportedText() {
  return Failure(FailureKind::PdfUnsupportedText, "PDF_UNSUPPORTED_TEXT");
}

Failure Failure::unsupportedFormat(const std::string& fileNameUtf8) {
  return Failure(FailureKind::UnsupportedFormat,
                 "Formato non supportato: " + fileNameUtf8 + ". Formati ammessi: PDF, DOCX, TXT, MD.");
}

Failure Failure::componentMissing(const std::string& component) {
  return Failure(FailureKind::ComponentMissing, "Componente non disponibile: " + component + ".");
}

Failure Failure::patternUnsupported(const std::string& detail) {
  return Failure(FailureKind::PatternUnsupported, "Espressione non compilabile: " + detail);
}

Failure Failure::ocrCancelled() {
  return Failure(FailureKind::OcrCancelled, "OCR annullato.");
}

}  // namespace tarvela
