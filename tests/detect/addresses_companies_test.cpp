// Addresses, places of birth and companies: what the main engine reports for
// each, with the bounds of the span, and the ordinary prose it leaves alone.
// The baseline engine's variants are checked on their own.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/addresses/birth_place.h"
#include "detect/addresses/foreign_address.h"
#include "detect/addresses/italian_address.h"
#include "detect/companies/company_names.h"
#include "detect/engines/main_engine.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// The spans of the given categories, as "TYPE:value", with " (coerenza)" for
// further mentions.
std::string show(const SpanList& spans, std::initializer_list<const char*> types) {
  std::string out;
  for (const Span& s : spans) {
    // Spans of other types are skipped, so a text may hold a telephone number or a person's name
    // without its appearing in the expected value.
    bool wanted = false;
    for (const char* t : types) wanted = wanted || s.type == t;
    if (!wanted) continue;
    out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value);
    if (s.source == kSourceCoherence) out += " (coerenza)";
  }
  return out;
}

// Both strings are UTF-8. An empty expected value means that the text must give no span of the
// types asked for.
struct Case {
  const char* text;
  const char* expected;
};

// Runs the main engine as a whole with an empty second argument, so a case shows the end result
// and not the find of one detector.
void expectMain(std::initializer_list<const char*> types, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(show(mainEngine(u16(c.text), {}), types), c.expected) << c.text;
}

template <typename Detector>
void expectDetector(Detector detector, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // Each text gets a new list, since the detector writes into the one it is given and spans of
    // an earlier text would show up again.
    SpanList spans;
    detector(u16(c.text), spans);
    EXPECT_EQ(show(spans, {"INDIRIZZO", "LUOGO", "SOCIETA"}), c.expected) << c.text;
  }
}

}  // namespace

// In these rows a town after the street belongs to the span when a postcode leads to it: 20121
// Milano (MI) is taken, while Via Roma 1, Torino stops at the number. A town before the street is
// taken too, as in ROMA (RM) VIA DEI MILLE 5. Staircase and flat numbers stay inside, and the
// closing full stop stays outside.
TEST(ItalianAddresses, FromStreetTypeToHouseNumberPostcodeAndTown) {
  expectMain({"INDIRIZZO"},
             {
                 {"Il cliente abita in Via Roma 12 da anni.", "INDIRIZZO:Via Roma 12"},
                 {"residente in via Roma 12, interessato al rimborso", "INDIRIZZO:via Roma 12"},
                 {"Sede legale: Via Giuseppe Garibaldi, 12/A - 20121 Milano (MI).",
                  "INDIRIZZO:Via Giuseppe Garibaldi, 12/A - 20121 Milano (MI)"},
                 {"consegna in P.zza San Carlo n. 3 bis entro lunedì", "INDIRIZZO:P.zza San Carlo n. 3 bis"},
                 {"domicilio eletto in C.so Vittorio Emanuele II, 45, scala B, interno 7",
                  "INDIRIZZO:C.so Vittorio Emanuele II, 45, scala B, interno 7"},
                 {"Località Le Fornaci 14, 53100 Siena", "INDIRIZZO:Località Le Fornaci 14, 53100 Siena"},
                 {"Viale dei Mille 12 - 14 CAP 50131", "INDIRIZZO:Viale dei Mille 12 - 14 CAP 50131"},
                 {"Viale dei Mille 12, CAP 50131", "INDIRIZZO:Viale dei Mille 12"},  // a postcode label follows a space only
                 {"c/o Studio Bianchi, Via Roma 1, Torino", "INDIRIZZO:c/o Studio Bianchi, Via Roma 1"},
                 {"ROMA (RM) VIA DEI MILLE 5", "INDIRIZZO:ROMA (RM) VIA DEI MILLE 5"},
                 {"sita in Piazza della Signoria civico 2", "INDIRIZZO:Piazza della Signoria civico 2"},
             });
}

// One line break may fall inside an address, but an empty line ends it: Via Giuseppe and Garibaldi
// 12 make one span across a single break and lose the second part across two. Values keep line
// breaks and repeated spaces as written, and a street without a number is still reported.
TEST(ItalianAddresses, AcrossLineBreaksAndIrregularSpacing) {
  expectMain({"INDIRIZZO"},
             {
                 {"Indirizzo: Via   Nazionale     200", "INDIRIZZO:Via   Nazionale     200"},
                 {"Via Giuseppe\nGaribaldi 12", "INDIRIZZO:Via Giuseppe\nGaribaldi 12"},
                 {"Via Roma 12\n00187 Roma", "INDIRIZZO:Via Roma 12\n00187 Roma"},
                 // The walk reached the number on the next line; the line "Tel." ends the address.
                 {"Via Roma\nTel. 06 1234567", "INDIRIZZO:Via Roma"},
                 {"Via Roma\nMilano, 12 marzo 2024", "INDIRIZZO:Via Roma"},  // a date line, not a house number
                 {"Via Roma\nper 3 giorni", "INDIRIZZO:Via Roma"},
                 // A letter's address block ends at the empty line below it.
                 {"Gentile Signora\nVia Arno, 52\n80123 Napoli\n\nConsegnata a mano",
                  "INDIRIZZO:Via Arno, 52\n80123 Napoli"},
                 {"Via Giuseppe\n\nGaribaldi 12", "INDIRIZZO:Via Giuseppe"},
                 {"Via Roma 5, P. IVA 01234567897", "INDIRIZZO:Via Roma 5"},
             });
}

// A capital letter and a later number are not enough: Largo ai giovani has both and gives nothing.
// The lower-case via Roma 12 is silent here but reported in the first test, where residente in
// stands before it.
TEST(ItalianAddresses, StreetWordsInOrdinaryProseStaySilent) {
  expectMain({"INDIRIZZO"},
             {
                 {"la via da seguire è ancora lunga", ""},
                 {"Ha frequentato un corso di formazione di 40 ore.", ""},
                 {"la via Roma 12 è chiusa per lavori", ""},  // lower case, no postcode, no residence word
                 {"Il Corso di laurea prevede 180 crediti.", ""},
                 {"Largo ai giovani: 3 borse di studio", ""},
                 {"Piazza Affari ha chiuso in rialzo", ""},
             });
}

// The number may come before the street, as in 42 Maple Avenue, or after it, as in Lindenweg 12a.
// The label Address: lets a street through without a postcode but stays out of the span. Paris,
// with no postcode, is left out after 12 rue de la Paix.
TEST(ForeignAddresses, InTheirOwnShape) {
  expectMain({"INDIRIZZO"},
             {
                 {"42 Maple Avenue, Springfield, IL 62704", "INDIRIZZO:42 Maple Avenue, Springfield, IL 62704"},
                 {"Ship to: Springfield, IL 62704", "INDIRIZZO:Springfield, IL 62704"},
                 {"7 Rose Lane, Leeds LS1 4AB", "INDIRIZZO:7 Rose Lane, Leeds LS1 4AB"},
                 {"Address: 221 Baker Street", "INDIRIZZO:221 Baker Street"},
                 {"we met at 221 Baker Street yesterday", ""},  // no label, no postal code
                 {"Lieferung an Lindenweg 12a, 80331 München", "INDIRIZZO:Lindenweg 12a, 80331 München"},
                 // The name begins after a hyphen of a word that starts in lower case.
                 {"groß-Bahnhofstraße 5", "INDIRIZZO:Bahnhofstraße 5"},
                 {"12 rue de la Paix, Paris", "INDIRIZZO:12 rue de la Paix"},
                 {"12 Keizersgracht, 1015 CS Amsterdam", "INDIRIZZO:12 Keizersgracht, 1015 CS Amsterdam"},
                 {"ul. Nowy Świat 5, 00-001 Warszawa", "INDIRIZZO:ul. Nowy Świat 5, 00-001 Warszawa"},
             });
}

// The date may follow the place or come before it, and is left out either way, while a province in
// brackets is kept. An institution after the label cancels the match: Pavia is reported, Tribunale
// di Pavia is not.
TEST(BirthPlaces, OnlyThePlaceOfBirth) {
  expectMain({"LUOGO"},
             {
                 {"nato a Reggio nell'Emilia il 3 marzo 1970", "LUOGO:Reggio nell'Emilia"},
                 {"NATO A ROMA IL 1° MARZO 1960", "LUOGO:ROMA"},
                 {"nata a San Giovanni in Persiceto (BO) il 2/2/1990", "LUOGO:San Giovanni in Persiceto (BO)"},
                 {"born in New York on 3 May 1980", "LUOGO:New York"},
                 {"Luogo di nascita: Napoli.", "LUOGO:Napoli"},
                 {"Luogo di nascita indicato: Pavia", "LUOGO:Pavia"},
                 {"Pavia come luogo di nascita", "LUOGO:Pavia"},
                 {"nato il 12/03/1980 a Cremona (CR)", "LUOGO:Cremona (CR)"},
                 // Places that are not places of birth.
                 {"Il Tribunale di Milano ha fissato l'udienza.", ""},
                 {"residente a Torino da dieci anni", ""},
                 {"La riunione si terrà a Roma il 3 marzo 2024.", ""},
                 {"Luogo di nascita: Tribunale di Pavia", ""},
             });
}

// The span ends with the legal form, and its dots and spaces stay as written. Words before the
// name such as Tra or fornitore are left out, and so are in liquidazione and di Mario Rossi after
// the form.
TEST(Companies, LegalFormsInAnyDotting) {
  expectMain({"SOCIETA"},
             {
                 {"Tra Alfa S.p.A. e Beta S.r.l. è stato stipulato", "SOCIETA:Alfa S.p.A. | SOCIETA:Beta S.r.l."},
                 {"la società Gamma S. r. l. in liquidazione", "SOCIETA:Gamma S. r. l."},
                 {"fornitore DELTA SRL con sede a Roma", "SOCIETA:DELTA SRL"},
                 {"Rossi e Bianchi S.n.c. di Mario Rossi", "SOCIETA:Rossi e Bianchi S.n.c."},
                 {"Mario e Bianchi S.n.c.", "SOCIETA:Bianchi S.n.c."},  // a given name is no partner
                 {"Müller Bau GmbH, Acme Widgets, Inc. and Foo Ltd", "SOCIETA:Müller Bau GmbH | SOCIETA:Acme Widgets, Inc. | SOCIETA:Foo Ltd"},
                 {"Studio Legale Rossi & Associati", "SOCIETA:Studio Legale Rossi & Associati"},
                 // A legal form alone, a firm that is only a kind of firm, a title, institutions.
                 {"la S.p.A. deve approvare il bilancio", ""},
                 {"lo Studio Legale Associato cura la pratica", ""},
                 {"lo Studio Rossi Avv. in calce", ""},
                 {"il Tribunale di Milano e l'Agenzia delle Entrate", ""},
                 {"la spa e il benessere", ""},
             });
}

// A later mention is matched on the name without its legal form, and case, hyphens and dots don't
// count: ALFA BETA, Alfa-Beta and A.L.F.A. Beta all lead back to Alfa Beta.
TEST(Companies, LaterMentionsByCoherence) {
  expectMain({"SOCIETA"},
             {
                 {"Alfa Beta S.r.l. fornisce. ALFA BETA risponde; Alfa-Beta paga; A.L.F.A. Beta firma.",
                  "SOCIETA:Alfa Beta S.r.l. | SOCIETA:ALFA BETA (coerenza) | SOCIETA:Alfa-Beta (coerenza) | "
                  "SOCIETA:A.L.F.A. Beta (coerenza)"},
                 // A short name (fewer than 4 letters) is not looked for again; a longer word is not a mention.
                 {"Eni S.p.A. e poi ENI.", "SOCIETA:Eni S.p.A."},
                 {"Alfa Beta S.r.l. e Alfa Betaline", "SOCIETA:Alfa Beta S.r.l."},
             });
}

// The baseline detectors are called one by one, without an engine around them. Some expected
// values differ from the main engine's for the same words, so rows can't simply be copied from the
// tests above.
TEST(BaselineVariants, AddressesPlacesAndCompanies) {
  expectDetector(detectBaselineItalianAddresses,
                 {
                     {"Via Roma 12, 00187 Roma (RM)", "INDIRIZZO:Via Roma 12, 00187 Roma (RM)"},
                     {"la via Roma 12 è chiusa", ""},
                     {"residente in via Roma 12", "INDIRIZZO:via Roma 12"},
                     {"ROMA (RM) VIA DEI MILLE 5", "INDIRIZZO:ROMA (RM) VIA DEI MILLE 5"},
                 });
  expectDetector(detectBaselineUsUkAddresses, {{"Address: 221 Baker Street", ""},
                                               {"7 Rose Lane, Leeds LS1 4AB", "INDIRIZZO:7 Rose Lane, Leeds LS1 4AB"}});
  expectDetector(detectBaselineGermanAddresses, {{"Hauptstraße   5", "INDIRIZZO:Hauptstraße   5"}});
  // In capitals the span runs on to ROMA IL, where the main engine gives ROMA for the same words.
  expectDetector(detectBaselineBornInPlaces, {{"NATO A ROMA IL 1° MARZO", "LUOGO:ROMA IL"}});
  // In these rows GMBH in capitals is not taken, and Studio Rossi becomes a firm only with Legale
  // in between.
  expectDetector(detectBaselineCompanies, {{"Tra Alfa S.p.A.", "SOCIETA:Alfa S.p.A."},
                                           {"Müller Bau GMBH", ""},
                                           {"Studio Legale Rossi", "SOCIETA:Studio Legale Rossi"},
                                           {"Studio Rossi", ""}});
  SpanList found;
  const std::u16string text = u"Alfa Beta S.r.l. e poi ALFA BETA.";
  // This has to run first, because the coherence step is given the spans found here.
  detectBaselineCompanies(text, found);
  // The returned list holds the first, full mention as well as the later one, so both carry the
  // mark (coerenza), unlike in the main engine's result.
  EXPECT_EQ(show(baselineCompanyCoherence(text, found), {"SOCIETA"}),
            "SOCIETA:Alfa Beta S.r.l. (coerenza) | SOCIETA:ALFA BETA (coerenza)");
}
