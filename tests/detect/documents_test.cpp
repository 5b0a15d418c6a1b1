// Whole documents (fixtures/documents/): a court order, a notarial deed, an
// e-mail thread and a CV, with every person name the rules must find and
// nothing inside the institutions, headings, companies and places around them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/utf.h"
#include "detect/recognize.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

std::u16string document(const char* name) {
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/fixtures/documents/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return fromUtf8(bytes.str());
}

// The person spans of a document (and the further occurrences retyped as
// companies), as "value" or "value (coerenza)".
std::vector<std::string> persons(const std::u16string& text) {
  std::vector<std::string> out;
  for (const Span& s : recognize(text)) {
    EXPECT_EQ(s.value, text.substr(s.start, s.end - s.start));
    if (s.type != "PERSONA" && !(s.type == "SOCIETA" && s.source == kSourceCoherence)) continue;
    std::string item = toUtf8(s.value);
    if (s.type == "SOCIETA") item += " [SOCIETA]";
    if (s.source == kSourceCoherence) item += " (coerenza)";
    out.push_back(item);
  }
  return out;
}

// The addresses, places of birth and companies of a document, as "TYPE:value".
std::vector<std::string> placesAndCompanies(const std::u16string& text) {
  std::vector<std::string> out;
  for (const Span& s : recognize(text)) {
    if (s.type != "INDIRIZZO" && s.type != "LUOGO" && s.type != "SOCIETA") continue;
    out.push_back(s.type.str() + ":" + toUtf8(s.value) + (s.source == kSourceCoherence ? " (coerenza)" : ""));
  }
  return out;
}

}  // namespace

TEST(Documents, CourtOrder) {
  const std::u16string text = document("court_order.md");
  EXPECT_EQ(persons(text), (std::vector<std::string>{
                               "Elena Marchetti",      // "Il Giudice, dott.ssa …"
                               "Giovanni Esposito",    // bold, before the tax code
                               "Francesca Lo Presti",  // "dall'avv. …", with its particle
                               "Luca Ferrari",         // "legale rappresentante pro tempore …"
                               "Esposito",             // "il ricorrente …"
                               "Marco Bellini",        // "il CTU, ing. …"
                               "Elena Marchetti",      // signature block
                               "Paola Rinaldi",        // "Il Cancelliere" on the line above
                           }));
}

TEST(Documents, NotarialDeed) {
  const std::u16string text = document("notarial_deed.md");
  EXPECT_EQ(persons(text), (std::vector<std::string>{
                               "Alberto Giordano",    // "dott. …, Notaio"
                               "ROSSI MARIO",         // a list of parties in capitals
                               "BIANCHI ANNA MARIA",
                               "Mario Rossi",
                               "Anna Maria Bianchi",
                               "Rossi",               // "intestato a …"
                               "Mario Rossi",         // "F.to …"
                               "Anna Maria Bianchi",
                               "Alberto Giordano",
                           }));
}

TEST(Documents, EmailThread) {
  const std::u16string text = document("email_thread.md");
  EXPECT_EQ(persons(text), (std::vector<std::string>{
                               "Michele Valle",             // mail headers
                               "Cristina Conti",
                               "Valle (coerenza)",          // the surname in the subject line
                               "Beta Trasporti [SOCIETA] (coerenza)",  // the company in the subject line
                               "Cristina (coerenza)",       // "Ciao Cristina,"
                               "Arianna D'Amore",
                               "Michele Valle",             // after "Cordiali saluti", not the role below
                               "Cristina Conti",
                               "Michele Valle",
                               "Gentile Michele",           // "Gentile" is also a surname
                               "Valle (coerenza)",
                               "Cristina Conti (coerenza)",
                               // "Conti" inside "Studio Legale Conti & Associati" belongs to the firm.
                           }));
}

TEST(Documents, Curriculum) {
  const std::u16string text = document("curriculum.md");
  EXPECT_EQ(persons(text), (std::vector<std::string>{
                               "Laura Bianchi",  // "Nome e cognome:", not the "Nata a" of the next line
                               "Paolo Ferri",    // under "## Referenze", not joined to the heading
                               "Laura Bianchi",
                           }));
}

TEST(Documents, AddressesPlacesOfBirthAndCompanies) {
  // "residente in Milano" and "Tribunale di Salerno" are places, but no place of birth.
  EXPECT_EQ(placesAndCompanies(document("court_order.md")),
            (std::vector<std::string>{"LUOGO:Napoli", "INDIRIZZO:Via Roma 12", "SOCIETA:Alfa Servizi S.r.l."}));
  EXPECT_EQ(placesAndCompanies(document("notarial_deed.md")),
            (std::vector<std::string>{"INDIRIZZO:Corso Vittorio Emanuele II n. 80", "LUOGO:Torino",
                                      "INDIRIZZO:Via Roma 15", "LUOGO:Asti", "INDIRIZZO:Via Po 3"}));
  EXPECT_EQ(placesAndCompanies(document("email_thread.md")),
            (std::vector<std::string>{"SOCIETA:Beta Trasporti (coerenza)", "SOCIETA:Beta Trasporti S.r.l.",
                                      "SOCIETA:Studio Legale Conti & Associati"}));
  // "**Nata a** Bologna": the place is read through the emphasis; the city of
  // the employer and of the university is not a place of birth.
  EXPECT_EQ(placesAndCompanies(document("curriculum.md")),
            (std::vector<std::string>{"LUOGO:Bologna", "SOCIETA:Gamma Logistica S.p.A.",
                                      "SOCIETA:Gamma Logistica S.p.A."}));
}
