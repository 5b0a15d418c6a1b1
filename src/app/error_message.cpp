/*
 * Chooses the text shown for an exception by its type, its failure kind and the interface
 * language. Control enters at errorMessage, which first lets through exceptions that carry no
 * kind, then builds the size-limit text from the current limits, and looks up the other kinds in a
 * fixed table. A null or empty table entry means that the failure's own message is shown
 * unchanged. A found text has its "{}" filled with the failure's detail last, so the table holds
 * whole sentences and no formatting code.
 */
#include "app/error_message.h"

#include <string_view>

#include "core/failure.h"
#include "ingest/input_limits.h"

namespace tarvela {

namespace {

// A number with its thousands grouped as the language writes them.
std::string grouped(long long n, Language language) {
  // Separators go in from the right, so an insertion never shifts a position still to be visited.
  // For 1234567 in English the index starts at 4, giving "1234,567", then 1, giving "1,234,567",
  // and stops at -2. With three digits or fewer it starts at 0 or below and nothing is inserted,
  // so no number begins with a separator.
  std::string digits = std::to_string(n);
  const char separator = language == Language::en ? ',' : '.';
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, separator);
  return digits;
}

// "{}" in a text replaced by the failure's detail.
std::string withDetail(std::string_view text, const std::string& detail) {
  std::string out(text);
  // Replaces the first "{}" alone and does not scan the inserted detail, so a file path that
  // itself contains "{}" is shown as it is. A text without the marker comes back unchanged and the
  // detail is dropped.
  const size_t at = out.find("{}");
  if (at != std::string::npos) out.replace(at, 2, detail);
  return out;
}

std::string tooLarge(Language language) {
  // The figures are derived from the limits, so the text follows when a limit changes. Both
  // divisions drop the remainder: a limit of 1,500,000 characters would be shown as 1 million, so
  // limits should stay whole multiples of these units.
  const long long megabytes = static_cast<long long>(limits::kMaxInputBytes / (1024 * 1024));
  const std::string pages = grouped(limits::kMaxPdfPages, language);
  const long long millions = static_cast<long long>(limits::kMaxTextLength / 1'000'000);
  if (language == Language::en) {
    return "The file is too large to open: over " + std::to_string(megabytes) + " MB, " + pages + " pages or " +
           std::to_string(millions) + " million characters. Split it into smaller parts.";
  }
  return "Il file è troppo grande per aprirlo: oltre " + std::to_string(megabytes) + " MB, " + pages + " pagine o " +
         std::to_string(millions) + " milioni di caratteri. Dividilo in parti più piccole.";
}

// Plain pointers to string literals, which live for the whole run, so a Texts can be returned by
// value without owning anything. Either pointer may be null; errorMessage tests for that before it
// builds a string from one.
struct Texts {
  const char* en;
  const char* it;  // nullptr: the engine message, which is already Italian
};

// Every kind's text in both languages; "{}" stands for the failure's detail.
Texts textsOf(FailureKind kind) {
  // There is no default case, so a compiler that checks switches over enums can warn when a new
  // FailureKind has no text here. Adding a default would silence that warning.
  switch (kind) {
    // InputTooLarge is answered by errorMessage before the table is consulted. Localized does get
    // its null text from here, and so is shown with its own message in either language.
    case FailureKind::InputTooLarge:
    case FailureKind::Localized:
      return {nullptr, nullptr};  // written below
    case FailureKind::DocxCorrupt:
      return {"We can't read this DOCX: it may be damaged. Try saving it again or open a PDF/TXT file.",
              "Non riusciamo a leggere questo DOCX: potrebbe essere danneggiato. Prova a salvarlo di nuovo o apri "
              "un PDF/TXT."};
    case FailureKind::PdfPasswordProtected:
      return {"This PDF is password-protected and Tarvela can't open it. Open it with its password, save it as a "
              "PDF without protection and open it again.",
              "Questo PDF è protetto da password e Tarvela non può aprirlo. Aprilo con la password, salvalo come PDF "
              "senza protezione e aprilo di nuovo."};
    case FailureKind::PdfDamaged:
      return {"We can't read this PDF: it may be damaged. Try exporting it again or open a DOCX/TXT file.",
              "Non riusciamo a leggere questo PDF: potrebbe essere danneggiato. Prova a esportarlo di nuovo o apri "
              "un DOCX/TXT."};
    case FailureKind::PdfOutOfMemory:
      return {"There is not enough memory to read this PDF. Close other programs and try again.", nullptr};
    case FailureKind::UnsupportedFormat:
      return {"Unsupported format. Accepted formats: PDF, DOCX, TXT, MD.", nullptr};
    case FailureKind::InvalidUtf16:
      return {"Invalid UTF-16 text.", nullptr};
    case FailureKind::ComponentMissing:
      return {"Tarvela can no longer find the PDF reader. Restart Tarvela, and reinstall it if this happens again: "
              "documents prepared in this window will need to be loaded again.",
              "Tarvela non trova più il lettore dei PDF. Riavvia Tarvela, e reinstallala se succede di nuovo: i "
              "documenti preparati in questa finestra andranno caricati di nuovo."};
    case FailureKind::PatternUnsupported:
      return {"This system cannot process the file. Update Tarvela to the latest version and try again.",
              "Questo sistema non riesce a elaborare il file. Aggiorna Tarvela all'ultima versione e riprova."};
    case FailureKind::OcrCancelled:
      return {"Recognition cancelled.", "Riconoscimento annullato."};
    case FailureKind::OcrFailed:
      return {"Text recognition could not finish.", nullptr};
    case FailureKind::NoText:
      return {"There is no readable text in the file.", nullptr};
    case FailureKind::NoTextAfterOcr:
      return {"Even after text recognition (OCR) we found no readable words: the image may be too blurry or empty.",
              nullptr};
    case FailureKind::TooManyPages:
      return {"The document is too long: {} pages.", nullptr};
    case FailureKind::AlreadyMasked:
      return {"Already contains placeholders: load it on its own.", nullptr};
    case FailureKind::SpecialToken:
      // Where both languages have a text of their own, the marker has to stand in both, otherwise
      // the detail would be missing in one of them.
      return {"The text contains a special token that is not allowed: {}",
              "Il testo contiene un token speciale non ammesso: {}"};
    case FailureKind::TokenLimitTooLow:
      return {"Token limit too low.", nullptr};
    case FailureKind::TokenSplitLimit:
      return {"A placeholder exceeds the token limit. Increase the limit for each part.",
              "Un segnaposto supera il limite di token. Aumenta il limite delle parti."};
    // Shown as they are in both languages.
    case FailureKind::PlaceholderIndexInvalid:
    // The empty English text has the same effect as a null one: errorMessage falls back to the
    // failure's message whichever language is asked for.
    case FailureKind::PlaceholderSpaceExhausted:
    case FailureKind::RestoredTextTooLong:
      return {"", nullptr};
    case FailureKind::PlaceholdersChanged:
    case FailureKind::OriginalMetadataMissing:
      return {"Export blocked: this version cannot be retained for reliable restoration.",
              "Uscita bloccata: impossibile conservare con certezza la versione da ripristinare."};
    case FailureKind::OriginalHistoryFull:
      return {"Session history is full: new exports are blocked. Earlier exports are still available. Download the "
              "map before clearing the session.",
              "Cronologia della sessione piena: nuove uscite bloccate. Le versioni già uscite restano disponibili. "
              "Scarica la mappa prima di cancellare la sessione."};
    case FailureKind::PassphraseTooShort:
      return {"The passphrase must be at least 8 characters long.", nullptr};
    case FailureKind::PassphraseBlank:
      return {"The passphrase holds only blank characters.", nullptr};
    case FailureKind::MapNotRecognised:
      return {"Map file not recognised.", nullptr};
    case FailureKind::MapWrongPassphrase:
      return {"Wrong passphrase or altered map file.", nullptr};
    case FailureKind::PdfUnsupportedText:
      return {"This PDF contains characters that the available font cannot represent without changing them. "
              "Choose Text or Markdown to preserve them.",
              "Questo PDF contiene caratteri che il font disponibile non può rappresentare senza alterarli. "
              "Scegli Testo o Markdown per conservarli."};
    case FailureKind::PdfWriteFailed:
      return {"The PDF could not be written.", nullptr};
    case FailureKind::FontDamaged:
      return {"The font for PDF output is damaged ({}). Reinstall Tarvela.",
              "Il font per i PDF è danneggiato ({}). Reinstalla Tarvela."};
    case FailureKind::UnknownOutputFormat:
      return {"Unknown output format: {}", nullptr};
    // These figures are written out by hand with each language's separator, because table texts do
    // not pass through grouped().
    case FailureKind::ZipLimit:
      return {"The archive would pass the limits of a ZIP file (65,535 files or 4 GB): save fewer files at once.",
              "L'archivio supererebbe i limiti di un file ZIP (65.535 file o 4 GB): salva meno file alla volta."};
    case FailureKind::FileNotFound:
      return {"File not found or not readable: {}", nullptr};
    case FailureKind::NotAFile:
      return {"Not a file: {}", nullptr};
    case FailureKind::CannotWrite:
      return {"Cannot write the file: {}", nullptr};
    case FailureKind::CryptoFailure:
      return {"The cryptography library failed.", nullptr};
  }
  // Reached only for a value that no case names. The null texts then lead to the failure's own
  // message.
  return {nullptr, nullptr};
}

}  // namespace

// The order of the tests matters: the kind can be read only once the cast has succeeded, and the
// size limit has to be caught before the table, which has no text for it.
std::string errorMessage(const std::exception& error, Language language) {
  // The pointer form of the cast gives null for another exception type instead of throwing, so
  // std::bad_alloc, for example, ends in its what() text.
  const auto* failure = dynamic_cast<const Failure*>(&error);
  if (!failure) return error.what();
  if (failure->kind() == FailureKind::InputTooLarge) return tooLarge(language);
  const Texts texts = textsOf(failure->kind());
  const char* text = language == Language::en ? texts.en : texts.it;
  // The null test comes first because the second one reads through the pointer.
  if (text == nullptr || *text == '\0') return failure->message();
  return withDetail(text, failure->detail());
}

}  // namespace tarvela
