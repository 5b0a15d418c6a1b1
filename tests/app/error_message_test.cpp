/*
 * Compares the text of errorMessage() with the exact sentences a user should read, in English and
 * in Italian. A table pairs each Failure, built by its own factory, with both texts, and a loop
 * asks for the two languages in turn. A second test passes a standard exception instead of a
 * Failure and expects its own message back. The tests share no state and can run in either order.
 */
#include "app/error_message.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/failure.h"

using namespace tarvela;

// Each failure reads in the interface language, chosen by its kind alone.
TEST(ErrorMessage, EveryKindInBothLanguages) {
  // A row keeps the failure itself and not just its kind, because some messages also show the
  // argument given to the factory.
  struct Case {
    Failure failure;
    const char* en;
    const char* it;
  };
  // Arguments are treated differently from row to row. The path in fileNotFound and the token in
  // specialToken appear in both languages, notes.rtf appears in the Italian text and not in the
  // English one, and zip appears in neither. componentMissing takes an Italian name, yet the
  // English sentence says PDF reader. Wording and punctuation must match exactly, so a reworded
  // message needs its row changed too.
  const Case cases[] = {
      {Failure::pdfUnsupportedText(),
       "This PDF contains characters that the available font cannot represent without changing them. Choose Text "
       "or Markdown to preserve them.",
       "Questo PDF contiene caratteri che il font disponibile non può rappresentare senza alterarli. Scegli Testo o "
       "Markdown per conservarli."},
      {Failure::inputTooLarge("zip"),
       "The file is too large to open: over 150 MB, 1,000 pages or 20 million characters. Split it into smaller "
       "parts.",
       "Il file è troppo grande per aprirlo: oltre 150 MB, 1.000 pagine o 20 milioni di caratteri. Dividilo in "
       "parti più piccole."},
      {Failure::docxCorrupt(),
       "We can't read this DOCX: it may be damaged. Try saving it again or open a PDF/TXT file.",
       "Non riusciamo a leggere questo DOCX: potrebbe essere danneggiato. Prova a salvarlo di nuovo o apri un "
       "PDF/TXT."},
      {Failure::pdfPasswordProtected(),
       "This PDF is password-protected and Tarvela can't open it. Open it with its password, save it as a PDF "
       "without protection and open it again.",
       "Questo PDF è protetto da password e Tarvela non può aprirlo. Aprilo con la password, salvalo come PDF "
       "senza protezione e aprilo di nuovo."},
      {Failure::componentMissing("lettore PDF"),
       "Tarvela can no longer find the PDF reader. Restart Tarvela, and reinstall it if this happens again: "
       "documents prepared in this window will need to be loaded again.",
       "Tarvela non trova più il lettore dei PDF. Riavvia Tarvela, e reinstallala se succede di nuovo: i "
       "documenti preparati in questa finestra andranno caricati di nuovo."},
      {Failure::tokenSplitLimit(), "A placeholder exceeds the token limit. Increase the limit for each part.",
       "Un segnaposto supera il limite di token. Aumenta il limite delle parti."},
      {Failure::passphraseTooShort(), "The passphrase must be at least 8 characters long.",
       "La frase segreta deve avere almeno 8 caratteri."},
      {Failure::mapWrongPassphrase(), "Wrong passphrase or altered map file.",
       "Frase segreta errata o file della mappa alterato."},
      {Failure::tokenLimitTooLow(), "Token limit too low.", "Limite di token troppo basso."},
      {Failure::unsupportedFormat("notes.rtf"), "Unsupported format. Accepted formats: PDF, DOCX, TXT, MD.",
       "Formato non supportato: notes.rtf. Formati ammessi: PDF, DOCX, TXT, MD."},
      {Failure::specialToken("<|endoftext|>"), "The text contains a special token that is not allowed: <|endoftext|>",
       "Il testo contiene un token speciale non ammesso: <|endoftext|>"},
      {Failure::invalidUtf16(), "Invalid UTF-16 text.", "Testo UTF-16 non valido."},
      {Failure::fileNotFound("/x/y.txt"), "File not found or not readable: /x/y.txt",
       "File non trovato o non leggibile: /x/y.txt"},
      {Failure::originalMetadataMissing(), "Export blocked: this version cannot be retained for reliable restoration.",
       "Uscita bloccata: impossibile conservare con certezza la versione da ripristinare."},
      // Shown as they are in both languages.
      {Failure::restoredTextTooLong(), "Il testo ripristinato supera il limite di 32 milioni di caratteri.",
       "Il testo ripristinato supera il limite di 32 milioni di caratteri."},
      {Failure::localized("Already in the interface language."), "Already in the interface language.",
       "Already in the interface language."},
  };
  for (const auto& c : cases) {
    // A failed check here doesn't end the loop, so one run reports every row that differs, in
    // either language.
    EXPECT_EQ(errorMessage(c.failure, Language::en), c.en);
    EXPECT_EQ(errorMessage(c.failure, Language::it), c.it);
  }
}

// An exception that is not a Failure has no kind to translate, so its what() text is shown as it
// is.
TEST(ErrorMessage, ForeignExceptionsShowTheirMessage) {
  EXPECT_EQ(errorMessage(std::runtime_error("boom"), Language::en), "boom");
}
