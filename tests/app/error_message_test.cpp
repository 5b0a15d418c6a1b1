#include "app/error_message.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/failure.h"

using namespace tarvela;

TEST(ErrorMessage, EveryRowInBothLanguages) {
  struct Case {
    Failure failure;
    const char* en;
    const char* it;
  };
  const Case cases[] = {
      {Failure::pdfUnsupportedText(),
       "This PDF contains characters that the available font cannot represent without changing them. Choose Text "
       "or Markdown to preserve them.",
       "Questo PDF contiene caratteri che il font disponibile non può rappresentare senza alterarli. Scegli Testo o "
       "Markdown per conservarli."},
      {Failure::inputTooLarge("zip"),
       "The file is too large to open in the browser: over 150 MB, 1,000 pages or 20 million characters. Split it "
       "into smaller parts.",
       "Il file è troppo grande per aprirlo nel browser: oltre 150 MB, 1.000 pagine o 20 milioni di caratteri. "
       "Dividilo in parti più piccole."},
      {Failure::docxCorrupt(),
       "We can't read this DOCX: it may be damaged. Try saving it again or upload a PDF/TXT file.",
       "Non riusciamo a leggere questo DOCX: potrebbe essere danneggiato. Prova a salvarlo di nuovo o carica un "
       "PDF/TXT."},
      {Failure::pdfPasswordProtected(),
       "This PDF is password-protected and Tarvela can't open it. Open it with its password, save it as a PDF "
       "without protection and upload it again.",
       "Questo PDF è protetto da password e Tarvela non può aprirlo. Aprilo con la password, salvalo come PDF "
       "senza protezione e caricalo di nuovo."},
      {Failure::componentMissing("PDF reader"),
       "Tarvela has been updated and this tab can no longer find the PDF reader. Reload the page: documents "
       "prepared in this tab will need to be loaded again.",
       "Tarvela è stata aggiornata e questa scheda non trova più il lettore dei PDF. Ricarica la pagina: i "
       "documenti preparati in questa scheda andranno caricati di nuovo."},
      {Failure::pdfDamaged(),
       "We can't read this PDF: it may be damaged. Try exporting it again or upload a DOCX/TXT file.",
       "Non riusciamo a leggere questo PDF: potrebbe essere danneggiato. Prova a esportarlo di nuovo o carica un "
       "DOCX/TXT."},
      {Failure::message("TOKEN_SPLIT_LIMIT"), "A placeholder exceeds the token limit. Increase the limit for each part.",
       "Un segnaposto supera il limite di token. Aumenta il limite delle parti."},
      {Failure::patternUnsupported("x"),
       "This browser cannot process the file. Update it to the latest version and try again.",
       "Questo browser non riesce a elaborare il file. Aggiornalo all'ultima versione e riprova."},
      {Failure::message("La frase segreta deve avere almeno 8 caratteri."),
       "The passphrase must be at least 8 characters long.", "La frase segreta deve avere almeno 8 caratteri."},
      {Failure::message("File della mappa non riconosciuto."), "Map file not recognised.",
       "File della mappa non riconosciuto."},
      {Failure::message("Frase segreta errata o file della mappa alterato."), "Wrong passphrase or altered map file.",
       "Frase segreta errata o file della mappa alterato."},
      {Failure::message("Limite di token troppo basso."), "Token limit too low.", "Limite di token troppo basso."},
      {Failure::unsupportedFormat("notes.rtf"), "Unsupported format. Accepted formats: PDF, DOCX, TXT, MD.",
       "Formato non supportato: notes.rtf. Formati ammessi: PDF, DOCX, TXT, MD."},
      {Failure::message("The text contains a special token that is not allowed: <|endoftext|>"),
       "The text contains a special token that is not allowed: <|endoftext|>",
       "The text contains a special token that is not allowed: <|endoftext|>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorMessage(c.failure, Language::en), c.en);
    EXPECT_EQ(errorMessage(c.failure, Language::it), c.it);
  }
}

TEST(ErrorMessage, ForeignExceptionsShowTheirMessage) {
  EXPECT_EQ(errorMessage(std::runtime_error("boom"), Language::en), "boom");
}
