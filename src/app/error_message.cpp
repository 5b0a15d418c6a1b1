#include "app/error_message.h"

#include <string_view>

#include "core/failure.h"

namespace tarvela {

namespace {

struct Texts {
  const char* en;
  const char* it;
  std::string in(Language l) const { return l == Language::en ? en : it; }
};

constexpr Texts kPdfUnsupportedText{
    "This PDF contains characters that the available font cannot represent without changing them. "
    "Choose Text or Markdown to preserve them.",
    "Questo PDF contiene caratteri che il font disponibile non può rappresentare senza alterarli. "
    "Scegli Testo o Markdown per conservarli."};
constexpr Texts kInputTooLarge{
    "The file is too large to open in the browser: over 150 MB, 1,000 pages or 20 million characters. "
    "Split it into smaller parts.",
    "Il file è troppo grande per aprirlo nel browser: oltre 150 MB, 1.000 pagine o 20 milioni di caratteri. "
    "Dividilo in parti più piccole."};
constexpr Texts kDocxCorrupt{
    "We can't read this DOCX: it may be damaged. Try saving it again or upload a PDF/TXT file.",
    "Non riusciamo a leggere questo DOCX: potrebbe essere danneggiato. Prova a salvarlo di nuovo o carica "
    "un PDF/TXT."};
constexpr Texts kPdfPasswordProtected{
    "This PDF is password-protected and Tarvela can't open it. Open it with its password, save it as a PDF "
    "without protection and upload it again.",
    "Questo PDF è protetto da password e Tarvela non può aprirlo. Aprilo con la password, salvalo come PDF "
    "senza protezione e caricalo di nuovo."};
constexpr Texts kComponentMissing{
    "Tarvela has been updated and this tab can no longer find the PDF reader. Reload the page: documents "
    "prepared in this tab will need to be loaded again.",
    "Tarvela è stata aggiornata e questa scheda non trova più il lettore dei PDF. Ricarica la pagina: i "
    "documenti preparati in questa scheda andranno caricati di nuovo."};
constexpr Texts kPdfDamaged{
    "We can't read this PDF: it may be damaged. Try exporting it again or upload a DOCX/TXT file.",
    "Non riusciamo a leggere questo PDF: potrebbe essere danneggiato. Prova a esportarlo di nuovo o carica "
    "un DOCX/TXT."};
constexpr Texts kTokenSplitLimit{"A placeholder exceeds the token limit. Increase the limit for each part.",
                                 "Un segnaposto supera il limite di token. Aumenta il limite delle parti."};
constexpr Texts kPatternUnsupported{
    "This browser cannot process the file. Update it to the latest version and try again.",
    "Questo browser non riesce a elaborare il file. Aggiornalo all'ultima versione e riprova."};

// English translations of the engine messages that have one.
std::string translateEngineMessage(const std::string& message) {
  struct Pair {
    std::string_view it, en;
  };
  static constexpr Pair kExact[] = {
      {"La frase segreta deve avere almeno 8 caratteri.", "The passphrase must be at least 8 characters long."},
      {"File della mappa non riconosciuto.", "Map file not recognised."},
      {"Frase segreta errata o file della mappa alterato.", "Wrong passphrase or altered map file."},
      {"Limite di token troppo basso.", "Token limit too low."},
  };
  for (const auto& p : kExact) {
    if (message == p.it) return std::string(p.en);
  }
  if (message.rfind("Formato non supportato", 0) == 0) {
    return "Unsupported format. Accepted formats: PDF, DOCX, TXT, MD.";
  }
  return message;
}

}  // namespace

std::string errorMessage(const std::exception& error, Language language) {
  const auto* failure = dynamic_cast<const Failure*>(&error);
  if (!failure) {
    return language == Language::en ? translateEngineMessage(error.what()) : std::string(error.what());
  }
  switch (failure->kind()) {
    case FailureKind::PdfUnsupportedText: return kPdfUnsupportedText.in(language);
    case FailureKind::InputTooLarge: return kInputTooLarge.in(language);
    case FailureKind::DocxCorrupt: return kDocxCorrupt.in(language);
    case FailureKind::PdfPasswordProtected: return kPdfPasswordProtected.in(language);
    case FailureKind::ComponentMissing: return kComponentMissing.in(language);
    case FailureKind::PdfDamaged: return kPdfDamaged.in(language);
    case FailureKind::PatternUnsupported: return kPatternUnsupported.in(language);
    default: break;
  }
  if (failure->message() == "TOKEN_SPLIT_LIMIT") return kTokenSplitLimit.in(language);
  if (failure->message() == "PDF_UNSUPPORTED_TEXT") return kPdfUnsupportedText.in(language);
  return language == Language::en ? translateEngineMessage(failure->message()) : failure->message();
}

}  // namespace tarvela
