/*
 * Builds the Failure for each named kind, pairing the kind with its fixed message. These functions
 * only return the object; the caller throws it. Where a failure has a parameter, it is passed a
 * second time as the detail, so that code can read it without parsing the message. Some messages
 * are upper-case codes instead of sentences.
 */
#include "core/failure.h"

namespace tarvela {

namespace {

// Both strings are taken by value and moved on into the Failure. Leaving out the detail gives an
// empty one, which is how kinds without a parameter are built.
Failure with(FailureKind kind, std::string message, std::string detail = {}) {
  return Failure(kind, std::move(message), std::move(detail));
}

}  // namespace

// The limit's name goes into the text and the detail, which limit() also returns: "pages" gives
// "Input troppo grande (pages)." and limit() "pages".
Failure Failure::inputTooLarge(const std::string& limit) {
  return with(FailureKind::InputTooLarge, "Input troppo grande (" + limit + ").", limit);
}
Failure Failure::docxCorrupt() { return with(FailureKind::DocxCorrupt, "DOCX danneggiato o illeggibile."); }
Failure Failure::pdfPasswordProtected() { return with(FailureKind::PdfPasswordProtected, "PDF protetto da password."); }
Failure Failure::pdfDamaged() { return with(FailureKind::PdfDamaged, "PDF danneggiato o illeggibile."); }
Failure Failure::pdfOutOfMemory() {
  return with(FailureKind::PdfOutOfMemory, "Memoria insufficiente per leggere il PDF.");
}
// The detail is the file name alone. The list of accepted formats is fixed text, so it must be
// edited by hand when the readable formats change.
Failure Failure::unsupportedFormat(const std::string& fileNameUtf8) {
  return with(FailureKind::UnsupportedFormat,
              "Formato non supportato: " + fileNameUtf8 + ". Formati ammessi: PDF, DOCX, TXT, MD.", fileNameUtf8);
}
Failure Failure::invalidUtf16() { return with(FailureKind::InvalidUtf16, "Testo UTF-16 non valido."); }
Failure Failure::componentMissing(const std::string& component) {
  return with(FailureKind::ComponentMissing, "Componente non disponibile: " + component + ".", component);
}
Failure Failure::patternUnsupported(const std::string& detail) {
  return with(FailureKind::PatternUnsupported, "Espressione non compilabile: " + detail, detail);
}
Failure Failure::ocrCancelled() { return with(FailureKind::OcrCancelled, "OCR annullato."); }
Failure Failure::ocrFailed() { return with(FailureKind::OcrFailed, "Riconoscimento del testo non riuscito."); }
// runReduce throws this for a blank document of any kind other than "pdf"; a blank PDF gets
// noTextAfterOcr instead.
Failure Failure::noText() { return with(FailureKind::NoText, "Nel file non c'è testo da leggere."); }
Failure Failure::noTextAfterOcr() {
  return with(FailureKind::NoTextAfterOcr,
              "Anche dopo il riconoscimento del testo (OCR) non abbiamo trovato parole leggibili: l'immagine è "
              "forse troppo sfocata o vuota.");
}
// The detail is a string, so the page count is stored as decimal digits: 120 pages give the detail
// "120".
Failure Failure::tooManyPages(int pages) {
  return with(FailureKind::TooManyPages, "Documento troppo lungo: " + std::to_string(pages) + " pagine.",
              std::to_string(pages));
}
Failure Failure::alreadyMasked() { return with(FailureKind::AlreadyMasked, "Contiene già segnaposto: caricalo da solo."); }
Failure Failure::specialToken(const std::string& tokenUtf8) {
  // The tokenizer's own message, in English as the encoding's tools write it.
  return with(FailureKind::SpecialToken, "The text contains a special token that is not allowed: " + tokenUtf8,
              tokenUtf8);
}
Failure Failure::tokenLimitTooLow() { return with(FailureKind::TokenLimitTooLow, "Limite di token troppo basso."); }
// The message is a bare code, not a sentence for the user; changing its spelling changes what
// message() and what() return.
Failure Failure::tokenSplitLimit() { return with(FailureKind::TokenSplitLimit, "TOKEN_SPLIT_LIMIT"); }
Failure Failure::placeholderIndexInvalid() {
  return with(FailureKind::PlaceholderIndexInvalid, "Indice del segnaposto non valido.");
}
Failure Failure::placeholderSpaceExhausted() {
  return with(FailureKind::PlaceholderSpaceExhausted, "Spazio dei segnaposto esaurito.");
}
// The figure of 32 million is part of the text; nothing is measured here, so it has to agree with
// the limit the thrower applies.
Failure Failure::restoredTextTooLong() {
  return with(FailureKind::RestoredTextTooLong, "Il testo ripristinato supera il limite di 32 milioni di caratteri.");
}
Failure Failure::placeholdersChanged() { return with(FailureKind::PlaceholdersChanged, "PLACEHOLDERS_CHANGED"); }
Failure Failure::originalMetadataMissing() {
  return with(FailureKind::OriginalMetadataMissing, "ORIGINAL_METADATA_MISSING");
}
Failure Failure::originalHistoryFull() { return with(FailureKind::OriginalHistoryFull, "ORIGINAL_HISTORY_FULL"); }
// The minimum of 8 is likewise only wording and must be kept in step with the check that leads
// here.
Failure Failure::passphraseTooShort() {
  return with(FailureKind::PassphraseTooShort, "La frase segreta deve avere almeno 8 caratteri.");
}
Failure Failure::passphraseBlank() {
  return with(FailureKind::PassphraseBlank, "La frase segreta contiene solo spazi.");
}
Failure Failure::mapNotRecognised() { return with(FailureKind::MapNotRecognised, "File della mappa non riconosciuto."); }
// One message names both causes because authenticated decryption cannot tell them apart:
// aes256GcmDecrypt gives the same nullopt for a wrong key and for altered bytes.
Failure Failure::mapWrongPassphrase() {
  return with(FailureKind::MapWrongPassphrase, "Frase segreta errata o file della mappa alterato.");
}
Failure Failure::pdfUnsupportedText() { return with(FailureKind::PdfUnsupportedText, "PDF_UNSUPPORTED_TEXT"); }
Failure Failure::pdfWriteFailed() { return with(FailureKind::PdfWriteFailed, "Impossibile scrivere il PDF."); }
// The description serves as both message and detail, with no Italian sentence around it, so its
// wording is entirely the caller's.
Failure Failure::fontDamaged(const std::string& what) { return with(FailureKind::FontDamaged, what, what); }
// Concerns the format asked for when writing; an input file of an unaccepted type is
// unsupportedFormat.
Failure Failure::unknownOutputFormat(const std::string& format) {
  return with(FailureKind::UnknownOutputFormat, "Formato di uscita sconosciuto: " + format, format);
}
Failure Failure::zipLimit() { return with(FailureKind::ZipLimit, "ZIP_LIMIT"); }
// A missing file and one that cannot be read share this kind, so the detail tells which path
// failed but not why.
Failure Failure::fileNotFound(const std::string& path) {
  return with(FailureKind::FileNotFound, "File non trovato o non leggibile: " + path, path);
}
Failure Failure::notAFile(const std::string& path) {
  return with(FailureKind::NotAFile, "Non è un file: " + path, path);
}
Failure Failure::cannotWrite(const std::string& path) {
  return with(FailureKind::CannotWrite, "Impossibile scrivere il file: " + path, path);
}
// Carries no detail, so the functions in crypto.cpp that throw it do not say which OpenSSL step
// failed or whether an argument was refused before the call.
Failure Failure::cryptoFailure() { return with(FailureKind::CryptoFailure, "Errore della libreria crittografica."); }

}  // namespace tarvela
