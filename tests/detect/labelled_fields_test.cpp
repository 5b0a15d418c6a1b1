// The labelled-field pass, its non-name zones, the main engine's labelled
// mode and the labelled re-run of the combined detection.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/engines/main_engine.h"
#include "detect/labelled/labelled_fields.h"
#include "detect/recognize.h"
#include "span_text.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {


std::string labelled(const std::string& text) { return show(labelledFieldPass(u16(text))); }

std::string zones(const std::string& text) {
  const std::u16string t = u16(text);
  std::string out;
  for (const NonNameZone& z : nonNameZones(t)) out += (out.empty() ? "" : " | ") + toUtf8(t.substr(z.start, z.end - z.start));
  return out;
}

struct Case {
  const char* text;
  const char* expected;
};

}  // namespace

TEST(LabelledFieldPass, RoleLabelsGiveTheirValue) {
  for (const Case& c : std::initializer_list<Case>{
           {"Conduttore: Mario Rossi", "PERSONA:Mario Rossi"},
           {"Locatario: Bianchi, residente in Milano", "PERSONA:Bianchi"},
           {"Relatore: Anna de Santis", "PERSONA:Anna de Santis"},
           // Particles that are also joining words ("Del", "Della") stay inside a name.
           {"Conduttore: Alberto Del Piero", "PERSONA:Alberto Del Piero"},
           {"Locatario: Anna Della Valle, residente", "PERSONA:Anna Della Valle"},
           {"Referente: Sig. Luca Bianchi", "PERSONA:Luca Bianchi"},  // the courtesy title is skipped
           {"Nome: Giulia\nCognome: Neri", "PERSONA:Giulia | PERSONA:Neri"},
           {"Il locatore Mario Rossi, nato a Roma", "PERSONA:Mario Rossi"},
           // A compound label is read once, from its value.
           {"Cognome e nome: Rossi Mario", "PERSONA:Rossi Mario"},
           // Company labels, with the legal form taken in.
           {"Ragione sociale: Bertolini S.r.l.", "SOCIETA:Bertolini S.r.l."},
           {"Cliente: Sole Verdi Srl", "SOCIETA:Sole Verdi Srl"},
           {"La società Bianchi Forniture S.r.l. ha fornito", "SOCIETA:Bianchi Forniture S.r.l."},
           // Values that are not names.
           {"Conduttore: da definire", ""},
           {"Ragione sociale: Alfa Costruzioni", ""},  // an institution word
           {"Amministratore: Milano Servizi", ""},      // a major city
           {"Firma: ____________________", ""},
           {"Nominativo: Giuseppe Verdi Via Roma 1", ""},
           // A header field earlier on the line: the line is not a field.
           {"Oggetto: rinnovo – Conduttore: Mario Rossi", ""},
       }) {
    EXPECT_EQ(labelled(c.text), c.expected) << c.text;
  }
}

TEST(LabelledFieldPass, MailHeadersTitlesLinesAndVerbs) {
  for (const Case& c : std::initializer_list<Case>{
           {"From: Anna Bianchi\nTo: Paolo Verdi", "PERSONA:Anna Bianchi | PERSONA:Paolo Verdi"},
           {"Da: Mario Rossi <mario@example.it>", "PERSONA:Mario Rossi"},
           {"Dott. Anna Maria Verdi", "PERSONA:Anna Maria Verdi"},
           {"Dott. Ing. Paolo Neri ha firmato", "PERSONA:Paolo Neri"},
           // A name alone on one of the first lines, or after a closing.
           {"Mario Rossi\nSiamo lieti di comunicarle", "PERSONA:Mario Rossi"},
           {"Cordiali saluti\nAnna Bianchi", "PERSONA:Anna Bianchi"},
           // A first line followed by a VAT number or a street is a company.
           {"Bertolini Impiantistica\nP. IVA 01234567897", "SOCIETA:Bertolini Impiantistica"},
           {"Alfa Costruzioni\nVia Roma 1", ""},
           // A name before a verb.
           {"Mario Rossi dichiara di aver ricevuto", "PERSONA:Mario Rossi"},
           {"Il Garante Luca Verdi firma.", "PERSONA:Luca Verdi"},
       }) {
    EXPECT_EQ(labelled(c.text), c.expected) << c.text;
  }
  // A name after a closing is read anywhere in the document; other lines only near the top.
  std::string letter;
  for (int i = 0; i < 12; ++i) letter += "Riga di testo numero uno.\n";
  EXPECT_EQ(labelled(letter + "Cordiali saluti\nAnna Bianchi\n"), "PERSONA:Anna Bianchi");
  EXPECT_EQ(labelled(letter + "Anna Bianchi\n"), "");
}

TEST(LabelledFieldPass, CoveredValuesAreNotEmitted) {
  const std::u16string text = u"Conduttore: Mario Rossi\nLocatore: Anna Bianchi";
  SpanList spans = labelledFieldPass(text, [](size_t start, size_t end) { return start == 12 && end == 23; });
  EXPECT_EQ(show(spans), "PERSONA:Anna Bianchi");
}

TEST(NonNameZones, FieldValuesThatAreNotNames) {
  for (const Case& c : std::initializer_list<Case>{
           {"Conduttore: da definire", "da definire"},
           {"Stato: Da Confermare", "Da Confermare"},
           {"Ruolo: Responsabile Amministrativo", "Responsabile Amministrativo"},  // after a header field
           {"Persona giuridica", "Persona giuridica"},
           {"Contratto Quadro Servizi", "Contratto Quadro Servizi"},
           {"Conduttore: Mario Rossi", ""},
           {"Mario Rossi", ""},
           {"Il contratto è firmato.", ""},  // a sentence, not a heading
       }) {
    EXPECT_EQ(zones(c.text), c.expected) << c.text;
  }
}

TEST(LabelledMode, LabelledPersonsCompaniesAndZones) {
  const std::u16string text = u"Denominazione: Bertolini Impianti\nReferente: Mario Rossi\nStato: Da Confermare";
  const SpanList pass = labelledFieldPass(text);
  ASSERT_EQ(show(pass), "SOCIETA:Bertolini Impianti | PERSONA:Mario Rossi");
  // The company is admitted, the person is explicit.
  EXPECT_EQ(show(mainEngine(text, {}, nullptr, nullptr, &pass)),
            "SOCIETA:Bertolini Impianti | PERSONA:Mario Rossi");
  // A company whose value a confirmed person holds is not admitted.
  const std::u16string person = u"Ditta: Mario Rossi\n\nMario Rossi ha firmato.";
  const SpanList held = {makeSpan("SOCIETA", person, 7, 18)};
  EXPECT_EQ(show(mainEngine(person, {}, nullptr, nullptr, &held)), "PERSONA:Mario Rossi | PERSONA:Mario Rossi");
  // Person spans inside a non-name zone ("da definire") are dropped in labelled mode.
  const std::u16string zoned = u"Paziente: Da Definire";
  const SpanList none;
  EXPECT_EQ(show(mainEngine(zoned, {})), "PERSONA:Da Definire");
  EXPECT_EQ(show(mainEngine(zoned, {}, nullptr, nullptr, &none)), "");
  EXPECT_EQ(show(recognize(zoned)), "PERSONA:Da Definire");  // no labelled value, no re-run
}

TEST(LabelledRerun, AddsWhatOnlyTheLabelsShow) {
  for (const Case& c : std::initializer_list<Case>{
           {"Locatario: Bianchi, residente in Milano", "PERSONA:Bianchi"},
           {"Ragione sociale: Bertolini S.r.l.", "SOCIETA:Bertolini S.r.l."},
           {"Committente: Edilsistemi Srl\nReferente: Mario Rossi", "SOCIETA:Edilsistemi Srl | PERSONA:Mario Rossi"},
           {"Conduttore: da definire", ""},
       }) {
    EXPECT_EQ(show(recognize(u16(c.text))), c.expected) << c.text;
  }
  // Disabled categories are not read again.
  RecognitionOptions options;
  options.disabled = {"SOCIETA"};
  EXPECT_EQ(show(recognize(u"Ragione sociale: Bertolini S.r.l.", options)), "");
}
