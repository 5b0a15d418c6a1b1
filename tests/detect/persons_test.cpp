// Person names in the main engine: the name scan with its signals and vetoes,
// the signature-block pass, initials, institution zones and the person
// filtering, leftward extension and coherence. Each table holds realistic
// sentences with the PERSONA spans the rules give (or none, for decoys).
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/engines/main_engine.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/institution_zones.h"
#include "detect/persons/person_coherence.h"
#include "detect/persons/name_context.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// The spans of the main engine, "TYPE:value" joined by " | "; coherence spans marked "(c)".
std::string found(const std::string& text) {
  std::string out;
  for (const Span& s : mainEngine(u16(text), {})) {
    out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value) +
           (s.source == kSourceCoherence ? "(c)" : "");
  }
  return out;
}

struct Case {
  const char* text;
  const char* expected;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.expected) << c.text;
}

}  // namespace

TEST(PersonNameScan, FindsNamesByTheirWordsAndContext) {
  expectAll({
      // A given name and another word.
      {"Mario Rossi ha firmato il contratto.", "PERSONA:Mario Rossi"},
      {"Ha chiamato Rossi Mario.", "PERSONA:Rossi Mario"},
      {"Iva Bianchi ha firmato.", "PERSONA:Iva Bianchi"},
      {"il ricorso di Anna-Maria Verdi-Rossi", "PERSONA:Anna-Maria Verdi-Rossi"},
      {"Il signor Wang Fang è arrivato.", "PERSONA:Wang Fang"},
      // Capitals: a given name and a surname, or the surname first.
      {"MARIO ROSSI è il conduttore.", "PERSONA:MARIO ROSSI"},
      {"ROSSI Mario ha firmato.", "PERSONA:ROSSI Mario"},
      {"ROSSI MARIO e BIANCHI ANNA sono presenti.", "PERSONA:ROSSI MARIO | PERSONA:BIANCHI ANNA"},
      // A surname alone after a title or a role phrase.
      {"Avv. Bianchi è presente in aula.", "PERSONA:Bianchi"},
      {"nei confronti di Bianchi", "PERSONA:Bianchi"},
      {"Gentile dott.ssa Neri,", "PERSONA:Neri"},
      {"Il legale rappresentante pro tempore Luigi Bianchi", "PERSONA:Luigi Bianchi"},
      // Particles.
      {"Maria De Luca e Anna Della Valle hanno firmato.", "PERSONA:Maria De Luca | PERSONA:Anna Della Valle"},
      {"L'avv. Lo Presti ha depositato.", "PERSONA:Lo Presti"},
      {"Sentito il prof. De Santis", "PERSONA:De Santis"},
      {"La sig.ra Lo e il dott. Della", "PERSONA:Lo | PERSONA:Della"},
      // Details, party, table cell, list item, e-mail address, closing.
      {"Paolo Verdi, nato a Torino, residente in Milano.", "PERSONA:Paolo Verdi | LUOGO:Torino"},
      {"Presenti: Mario Rossi, Giulia Bianchi e Paolo Verdi.",
       "PERSONA:Mario Rossi | PERSONA:Giulia Bianchi | PERSONA:Paolo Verdi"},
      {"| Giulia Neri | RSSMRA80A01H501U |", "PERSONA:Giulia Neri | CF:RSSMRA80A01H501U"},
      {"- Marco Galli (responsabile)", "PERSONA:Marco Galli"},
      {"Cordiali saluti,\nMarco Galli", "PERSONA:Marco Galli"},
      {"Mario Rossi dichiara di aver ricevuto la somma.", "PERSONA:Mario Rossi"},
      {"Mario\nROSSI dichiara di accettare", "PERSONA:Mario\nROSSI"},
      // Slash pairs between dashes.
      {"– Rossi / Bianchi – udienza rinviata", "PERSONA:Rossi | PERSONA:Bianchi"},
  });
}

TEST(PersonNameScan, StaysSilentOnInstitutionsHeadingsAndDecoys) {
  expectAll({
      {"Il Tribunale di Milano ha fissato l'udienza.", ""},
      {"L'Agenzia delle Entrate ha notificato l'avviso.", ""},
      {"TRIBUNALE ORDINARIO DI MILANO", ""},
      {"VERBALE DI UDIENZA", ""},
      {"Contratto di Locazione", ""},
      {"Relazione Tecnica Finale", ""},
      {"ACME SERVIZI ha inviato la fattura.", ""},  // capitals without a given name
      {"GIACOMO ALFREDO è arrivato.", ""},          // capitals of given names only
      {"| DI GIACOMO ALFREDO | RSSMRA80A01H501U |", "CF:RSSMRA80A01H501U"},  // a particle start, no title
      {"Il contratto tra ACME e BETA è scaduto.", ""},
      {"Gennaio Febbraio Marzo", ""},
      {"Software: Adobe Reader", ""},
      {"Microsoft Word e Adobe Reader", ""},
      {"La Croce Rossa Italiana ha aiutato.", ""},
      {"Udienza presso le Royal Courts of Justice di Londra.", ""},
      {"Bank of Italy", ""},
      {"Rinvio al Giudice di Pace di Roma", ""},
      {"Partita IVA: 01234567897", "PIVA:01234567897"},
      {"Partita IVA IT 01234567890", "PIVA:IT 01234567890"},  // "IVA" before its number is the tax
      {"Il totale è EUR 1.250 più IVA.", ""},
      {"Il software «Sole Luna» è stato installato.", ""},
      // A single given name is not a name without a title.
      {"Ciao Anna, a presto.", ""},
      // A particle start without a given name or a title is vetoed.
      {"De Luca ha depositato la memoria.", ""},
      // Organisation words.
      {"Mario Rossi Bank dichiara", ""},
  });
}

TEST(PersonNameScan, OrdinaryWordOpeningASentenceIsNotPartOfTheName) {
  // "Attenzione" opens the sentence before a name the text repeats elsewhere.
  expectAll({
      {"Attenzione Mario Rossi deve firmare. Più tardi Mario Rossi ha firmato.",
       "PERSONA:Mario Rossi | PERSONA:Mario Rossi"},
  });
}

TEST(PersonNameScan, NamesDoNotRunAcrossParagraphsRolesOrPlaces) {
  expectAll({
      // An empty line ends a name: a heading above it is not part of it.
      {"## Referenze\n\nLorenzo Nardi, Direttore tecnico", "PERSONA:Lorenzo Nardi"},
      {"testo\nMario Rossi\n\nAnna Bianchi", "PERSONA:Mario Rossi | PERSONA:Anna Bianchi"},
      // Roles, birth words and greetings on the next line do not continue a name.
      {"Cordiali saluti\nMichele Valle\nResponsabile Commerciale | Alfa", "PERSONA:Michele Valle"},
      {"Il Legale Rappresentante\nSofia Carbone", "PERSONA:Sofia Carbone"},
      {"Luca Rossi\nNata a Roma", "PERSONA:Luca Rossi | LUOGO:Roma"},
      {"Curriculum Vitae\nLaura Bianchi\nEmail: laura@example.com",
       "PERSONA:Laura Bianchi | EMAIL:laura@example.com"},
      // A place opening skips the whole run, even when a given name follows it.
      {"Sede in San Giovanni Rotondo", ""},
      {"Luogo e data di nascita: San Benedetto del Tronto (AP)", ""},
      {"Santa Maria Capua Vetere, 6 novembre 2024. Il tribunale di Santa Maria Capua Vetere decide.", ""},
  });
}

TEST(SignatureBlock, ReadsNamesAfterRolesAndTitles) {
  expectAll({
      {"Il Presidente: Mario Rossi", "PERSONA:Mario Rossi"},
      {"Il Giudice\nDott.ssa Laura Neri", "PERSONA:Laura Neri"},
      {"Referente commerciale: Anna Bianchi", "PERSONA:Anna Bianchi"},
      {"Paziente:\nMARIO ROSSI", "PERSONA:MARIO ROSSI"},
      {"Tenant | John Smith", "PERSONA:John Smith"},
      {"Firmato: Dott. Ing. Paolo Verdi", "PERSONA:Paolo Verdi"},
      {"Consulente: Marco Bianchi\nTelefono: 333 1234567", "PERSONA:Marco Bianchi | TELEFONO:333 1234567"},
      // A word followed by its own colon is the next label of a form, not a name.
      {"Nome: Cognome: Data di nascita:", ""},
      {"Nome: Nome: Nome:", ""},
  });
}

TEST(Initials, NamesWithInitialsAndTheGivenNamesBeforeThem) {
  expectAll({
      {"Il verbale è firmato da M. Rossi e da Anna M. Bianchi.", "PERSONA:M. Rossi | PERSONA:Anna M. Bianchi"},
      {"Relatore: G. B. Verdi", "PERSONA:G. B. Verdi"},
      {"come da art. 5 c. Tribunale", ""},  // an institution word after the initial
  });
}

TEST(PersonCoherence, FindsEveryFurtherOccurrence) {
  expectAll({
      {"Il conducente Paolo Rossi e successivamente Rossi ha firmato", "PERSONA:Paolo Rossi | PERSONA:Rossi(c)"},
      {"Mario De Luca ha firmato. Poi De Luca è partito.", "PERSONA:Mario De Luca | PERSONA:De Luca(c)"},
      {"Il sig. Mario Rossi ha firmato. Firma di ROSSI MARIO.", "PERSONA:Mario Rossi | PERSONA:ROSSI MARIO"},
      // A further occurrence inside an institution phrase becomes a company.
      {"Fondazione Mario Rossi e poi Mario Rossi firma.", "SOCIETA:Mario Rossi(c) | PERSONA:Mario Rossi"},
  });
}

TEST(PersonCoherence, GreetingsTakeTheGivenNamesOfANameFound) {
  const std::u16string text = u"Pratica di Mario Rossi.\n\nCiao Mario,\ntutto bene?\nBuongiorno Anna!";
  ScratchContext context(text);
  SpanList found = {makeSpan("PERSONA", text, 11, 22)};
  SpanList further = personCoherence(context, found, [](size_t, size_t) { return true; });
  std::vector<std::string> values;
  for (const Span& s : further) values.push_back(toUtf8(s.value) + "@" + std::to_string(s.start));
  std::sort(values.begin(), values.end());
  // "Mario" after "Ciao" followed by a comma; "Anna" was never found.
  EXPECT_EQ(values, (std::vector<std::string>{"Mario Rossi@11", "Mario@30"}));
  // `accept` decides.
  EXPECT_TRUE(personCoherence(context, found, [](size_t, size_t) { return false; }).empty());
}

TEST(InstitutionZones, MarkPhrasesWhereCapitalisedWordsAreNoNames) {
  struct ZoneCase {
    const char* text;
    std::vector<std::string> zones;  // text of each zone, "*" for an institution zone
  };
  const std::vector<ZoneCase> cases = {
      {"presso il Tribunale di Milano Sezione Lavoro", {"*Tribunale di Milano Sezione Lavoro"}},
      {"la Croce Rossa Italiana", {"*Croce Rossa Italiana"}},
      // "Royal" (a saint word) and "Courts" (a street word, which also reaches back).
      {"the Royal Courts of Justice", {"Royal Courts of Justice", "Royal Courts", "Courts of Justice"}},
      {"a house near Kensington Park today", {"Kensington Park", "Park"}},
      {"Software: Adobe Reader", {"Adobe Reader"}},
      {"il Giudice di Pace Luigi", {"Pace Luigi"}},
      {"Tribunale e Procura", {"*Tribunale", "*Procura"}},
  };
  for (const ZoneCase& c : cases) {
    const std::u16string text = u16(c.text);
    ScratchContext context(text);
    std::vector<std::string> zones;
    for (const InstitutionZone& z : institutionZones(context)) {
      zones.push_back((z.institution ? "*" : "") + toUtf8(text.substr(z.start, z.end - z.start)));
    }
    std::sort(zones.begin(), zones.end());
    std::vector<std::string> expected = c.zones;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(zones, expected) << c.text;
  }
}

TEST(InstitutionZones, PersonFilteringDropsRetypesOrKeeps) {
  const std::u16string text = u"Fondazione Mario Rossi. Nome: Tribunale Bianchi. Fondazione Anna firma.";
  ScratchContext context(text);
  const auto zones = institutionZones(context);
  SpanList spans = {
      makeSpan("PERSONA", text, 11, 22),                     // a rule name inside a zone: dropped
      makeSpan("PERSONA", text, 11, 22, kSourceCoherence),   // a further occurrence: a company
      makeSpan("PERSONA", text, 30, 47),                     // after a personal label: kept
      makeSpan("PERSONA", text, 11, 22, kSourceDictionary),  // the user's: kept
      makeSpan("PERSONA", text, 60, 64, kSourceCoherence),   // before a signing verb: kept
  };
  std::string out;
  for (const Span& s : personFiltering(spans, zones, context)) {
    out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value) + ":" + std::string(sourceName(s.source));
  }
  EXPECT_EQ(out,
            "SOCIETA:Mario Rossi:coerenza | PERSONA:Tribunale Bianchi:regola | PERSONA:Mario Rossi:dizionario | "
            "PERSONA:Anna:coerenza");
}

TEST(PersonTests, PersonalLabelLineContinuationAndSentenceStart) {
  struct LabelCase {
    const char* text;  // the offset tested is the text's end
    bool label;
  };
  for (const LabelCase& c : std::vector<LabelCase>{
           {"Avv. ", true},             {"il Ricorrente ", true},
           {"Nome: ", true},            {"Paziente | ", true},
           {"Referente commerciale: ", true}, {"Il sottoscritto ", true},
           {"del Tribunale ", false},   {"Data: ", false},
           {"Dott.", false},            {"dell'avv.to ", true}}) {
    std::u16string text = u16(std::string(c.text) + "Rossi");
    ScratchContext context(text);
    EXPECT_EQ(personalLabelTest(context, text.size() - 5), c.label) << c.text;
  }

  struct ContinuationCase {
    const char* text;  // two tokens
    bool continues;
  };
  for (const ContinuationCase& c : std::vector<ContinuationCase>{
           {"Mario Rossi", true},
           {"Mario\nRossi", true},
           {"Mario\n\nRossi", false},        // an empty line between them
           {"Mario\r\nRossi", true},
           {"Rossi\nRossi", false},          // the same word again
           {"Rossi\nVia Roma", false},       // a street begins the next line
           {"Rossi\nTelefono", false},
           {"Rossi\nResponsabile", false},   // a role word
           {"Rossi\nde", true},              // a particle
           {"Rossi\nData di nascita: 1", false}}) {
    std::u16string text = u16(c.text);
    ScratchContext context(text);
    ASSERT_GE(context.tokens().size(), 2u);
    EXPECT_EQ(lineContinuation(context, 0, 1), c.continues) << c.text;
  }

  EXPECT_TRUE(sentenceStart(u"Mario", 0));
  EXPECT_TRUE(sentenceStart(u"## Mario", 3));
  EXPECT_TRUE(sentenceStart(u"fine. Mario", 6));
  EXPECT_TRUE(sentenceStart(u"fine»  Mario", 7) == false);
  EXPECT_TRUE(sentenceStart(u"fine.» Mario", 7));
  EXPECT_TRUE(sentenceStart(u"testo\n- Mario", 8));
  EXPECT_FALSE(sentenceStart(u"il sig. caro Mario", 13));
  EXPECT_TRUE(afterLowerCase(u"firmato da Rossi", 11));
  EXPECT_FALSE(afterLowerCase(u"Da: Rossi", 4));
}

TEST(ScratchContext, ExplicitSpanTestAndOccurrences) {
  const std::u16string text = u"Cognome e nome: ROSSI, Mario. Rossi Mario e Rossi Mario";
  ScratchContext context(text);
  context.setExplicit({makeSpan("PERSONA", text, 16, 28)});
  EXPECT_TRUE(context.passesExplicitTest(16, 28));   // the same range
  EXPECT_FALSE(context.passesExplicitTest(16, 21));  // only part of it
  EXPECT_FALSE(context.passesExplicitTest(10, 30));  // more than it
  EXPECT_TRUE(context.passesExplicitTest(30, 41));   // elsewhere
  EXPECT_TRUE(context.insideExplicit(23, 28));
  // "Rossi Mario" (tokens 5 and 6) occurs again as tokens 8 and 9.
  EXPECT_TRUE(context.occursElsewhere(5, 6));
  EXPECT_FALSE(context.occursElsewhere(3, 4));  // "ROSSI, Mario" is written once
}

TEST(MainEngine, ExplicitNameLabelsTakePrecedence) {
  expectAll({
      {"Cognome e nome: ROSSI, Mario", "PERSONA:ROSSI, Mario"},
      {"Cognome e nome: De Luca, Anna Maria\nnato", "PERSONA:De Luca, Anna Maria"},
      // The given-name part stops before a non-name word.
      {"Surname and name: SMITH, John Tribunale", "PERSONA:SMITH, John"},
      {"Cognome e nome: Rossi Mario", "PERSONA:Rossi Mario"},
      {"Nome: M a r i o   R o s s i", "PERSONA:M a r i o   R o s s i"},
  });
}

TEST(MainEngine, NamesBeforeBirth) {
  expectAll({
      {"Tra Mario Rossi, nato a Roma il 12/03/1980, e Anna Bianchi.",
       "PERSONA:Mario Rossi | LUOGO:Roma | DATA:12/03/1980 | PERSONA:Anna Bianchi"},
      {"John Smith was born in London.", "PERSONA:John Smith | LUOGO:London"},
      {"A carico di Luca Bianchi, nato a Roma.", "PERSONA:Luca Bianchi | LUOGO:Roma"},
  });
}

TEST(MainEngine, SpecialSpacesAndTextsWithoutNames) {
  // A name written with a no-break space is found; its value keeps the space.
  EXPECT_EQ(found("Il sig. Mario\u00A0Rossi ha firmato."), "PERSONA:Mario\u00A0Rossi");
  EXPECT_EQ(found("Mario\u2007Rossi\u202Fha firmato."), "PERSONA:Mario\u2007Rossi");
  // No capitalised word can start a name: no person step runs.
  DetectionInfo info;
  mainEngine(u"Il Tribunale Di Roma, via del Corso.", {}, &info);
  EXPECT_FALSE(info.hasPersonCandidate);
  mainEngine(u"Luogo di nascita: Roma.", {}, &info);
  EXPECT_FALSE(info.hasPersonCandidate);
  mainEngine(u"nome: rossi, il Tribunale", {}, &info);
  EXPECT_FALSE(info.hasPersonCandidate);
  mainEngine(u"Il Tribunale e Mario", {}, &info);
  EXPECT_TRUE(info.hasPersonCandidate);
  // Persons can be disabled.
  RecognitionOptions options;
  options.disabled = {"PERSONA"};
  EXPECT_TRUE(mainEngine(u"Mario Rossi ha firmato.", options).empty());
}
