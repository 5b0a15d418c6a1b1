// Detectors on realistic Italian text: what each finds, how the two passes of
// the main engine combine, and the decoys each must leave alone.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/cases/case_number.h"
#include "detect/contacts/email.h"
#include "detect/contacts/phone.h"
#include "detect/contacts/tolerant_email.h"
#include "detect/contacts/tolerant_phone.h"
#include "detect/dates/birth_date.h"
#include "detect/engines/baseline_engine.h"
#include "detect/engines/main_engine.h"
#include "detect/identifiers/wallet.h"
#include "detect/plates/number_plate.h"
#include "span_text.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {


// Runs the whole engine with default options, so an expected string shows what is left after its
// rules have been combined, not what one detector proposed.
std::string mainFinds(const char* text) { return show(mainEngine(u16(text), {})); }
std::string baselineFinds(const char* text) { return show(baselineEngine(u16(text), {})); }

// Runs one detector alone on an empty list, with no engine to add, drop or merge spans. It takes
// any callable that accepts a text and a SpanList to fill, so both engines' variants can be
// compared through it.
template <typename Detector>
std::string detectorFinds(Detector detector, const char* text) {
  SpanList spans;
  detector(u16(text), spans);
  return show(spans);
}

// An empty expected string means that nothing may be found. It must not be nullptr, because the
// result is a std::string and comparing that with a null pointer is undefined.
struct Case {
  const char* text;
  const char* expected;
};

// The complete output is compared, so an extra span fails a row just as a missing one does. EXPECT
// lets the later rows run, and the streamed text tells which one failed.
void expectMain(std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(mainFinds(c.text), c.expected) << c.text;
}

}  // namespace

// The code ending in A has the right check letter and is found without a label. The one ending in
// B has a wrong letter and needs a label before it, on the line above or in the column header.
// Spaces, full stops and look-alikes stay in the reported value.
TEST(MainEngine, TaxCodes) {
  expectMain({
      {"Il sig. Paolo Test, C.F. TSTPRV80A01H501A, residente a Roma.", "PERSONA:Paolo Test | CF:TSTPRV80A01H501A"},
      {"Codice TSTPRV80A01H501A riportato in calce.", "CF:TSTPRV80A01H501A"},
      {"riferimento interno TSTPRV80A01H501B del fascicolo", ""},  // wrong check letter, no label
      {"codice fiscale: TSTPRV80A01H501B", "CF:TSTPRV80A01H501B"},
      {"Codice fiscale\nTSTPRV80A01H501B", "CF:TSTPRV80A01H501B"},
      {"| Nome | Codice fiscale |\n|---|---|\n| Paolo | TSTPRV80A01H501B |", "CF:TSTPRV80A01H501B"},
      {"il contribuente TST PRV 80A01 H501A ha versato", "CF:TST PRV 80A01 H501A"},
      {"scansione: TSTPRV8OA01H501A", "CF:TSTPRV8OA01H501A"},
      {"cod. fisc. TST.PRV.80A01.H501A", "CF:TST.PRV.80A01.H501A"},
      {"C.F.: TSTPRV80A01H5O1A (letto da scansione)", "CF:TSTPRV80A01H5O1A"},
      {"codice fiscale RSSMRA80A01H50", ""},  // too short to be a code
  });
}

// 01234567897 passes the check digit and 01234567890 does not. Digits in odd places give 0+2+4+6+8
// = 20; those in even places, doubled and less 9 when above 9, give 2+6+1+5+9 = 23. The total is
// 43, so the last digit must be 7. The number ending in 0 needs a VAT label, and after a phone
// word it is read as a telephone.
TEST(MainEngine, VatNumbers) {
  expectMain({
      {"Fornitore: Alfa S.r.l., 01234567897.", "SOCIETA:Alfa S.r.l. | PIVA:01234567897"},
      {"P.IVA 01234567890", "PIVA:01234567890"},
      {"partita IVA IT 01234567890 (come da visura)", "PIVA:IT 01234567890"},
      {"ordine 01234567890 del mese", ""},
      {"ordine numero 01234567890 del mese", "TELEFONO:01234567890"},  // "numero" is a phone keyword
      {"P.IVA: 012.345.678.97", "PIVA:012.345.678.97"},
      {"P. IVA 0l234567897", "PIVA:0l234567897"},
      {"tel. 01234567897 per informazioni", "PIVA:01234567897"},  // a valid number in one piece is found anywhere
      {"telefono +01234567890", "TELEFONO:+01234567890"},
      {"tel. 012 3456 7890", "TELEFONO:012 3456 7890"},  // eleven digits after a phone label: not a VAT number
  });
}

// Length is checked as well as the remainder: IT90X054281110100000012345 has 26 characters where
// an Italian IBAN has 27. Values keep the spaces, line feeds and look-alikes of the text, so a
// span still covers exactly what was written.
TEST(MainEngine, Ibans) {
  expectMain({
      {"IBAN IT60 X054 2811 1010 0000 0123 456 intestato al conduttore",
       "IBAN:IT60 X054 2811 1010 0000 0123 456"},
      {"bonifico su IT60X0542811101000000123456.", "IBAN:IT60X0542811101000000123456"},
      {"coordinate IT60X 05428 11101 000000123456 presso la banca", "IBAN:IT60X 05428 11101 000000123456"},
      {"conto IT60 X054 2811 1010\n0000 0123   456 (filiale di Roma)", "IBAN:IT60 X054 2811 1010\n0000 0123   456"},
      {"IBAN: IT6O X054 2811 1O1O 0000 0123 456", "IBAN:IT6O X054 2811 1O1O 0000 0123 456"},
      {"conto IT90X054281110100000012345 chiuso", ""},  // right MOD 97, wrong length for Italy
      {"GB82 WEST 1234 5698 7654 32 per i pagamenti esteri", "IBAN:GB82 WEST 1234 5698 7654 32"},
  });
}

// The same digits change meaning with their surroundings: 06 1234567 is a telephone after "Tel.",
// but not after "fattura" or with ",00" behind it. A number also stops at the line end when the
// next line opens with other digits. A "PEC:" label is enough to set the type, even for an
// ordinary mail domain.
TEST(MainEngine, PhonesAndEmails) {
  expectMain({
      {"Tel. 06 1234567", "TELEFONO:06 1234567"},
      {"fattura 06 1234567 del mese", ""},
      {"importo: 06 1234567,00 euro", ""},
      {"chiamare il +44 20 7946 0958 per assistenza", "TELEFONO:+44 20 7946 0958"},
      {"codice 0044209460958 della pratica", ""},
      {"cell. 333 123 4567", "TELEFONO:333 123 4567"},
      {"tel. 06 1234567\n89 persone presenti", "TELEFONO:06 1234567"},
      {"recapito 06-123-4567", "TELEFONO:06-123-4567"},
      {"scrivere a mario.rossi @ gmail.com", "EMAIL:mario.rossi @ gmail.com"},
      {"email: mario.rossi@\ngmail.com", "EMAIL:mario.rossi@\ngmail.com"},
      {"casella studio@pec.ordineavvocati.it", "PEC:studio@pec.ordineavvocati.it"},
      {"PEC: mario.rossi@gmail.com", "PEC:mario.rossi@gmail.com"},
  });
}

// A bracketed prefix belongs to the span when the bracket is closed, as in "(+39) 333 1234567". An
// opening bracket that is never closed stays outside, and the number is still found.
TEST(MainEngine, PhonePrefixes) {
  expectMain({
      {"+39 06 1234567 e (+39) 333 1234567", "TELEFONO:+39 06 1234567 | TELEFONO:(+39) 333 1234567"},
      {"tel. (0039)02 7654321 oppure (+39 333 1234567",
       "TELEFONO:(0039)02 7654321 | TELEFONO:+39 333 1234567"},
      {"numero verde 800 123456", "TELEFONO:800 123456"},
      {"pratica 12/03/2021 e fattura 1234/2021", ""},
  });
}

// The span covers the number alone, never its label. Letter case matters after "R.G.": "nr." only
// introduces the number and gives RG, while "NR." is read as part of the label and gives RGNR.
TEST(MainEngine, CaseNumbersPlatesAndDates) {
  // A bare date such as that of a hearing is left alone. It counts after birth words, or beside a
  // tax code in a table row as in the last case.
  expectMain({
      {"Nel procedimento R.G. n. 1234/2021 il giudice", "RG:1234/2021"},
      {"procedimento R.G.N.R. 567/2020 a carico di ignoti", "RGNR:567/2020"},
      {"causa iscritta al 1234/2021 R.G. del Tribunale", "RG:1234/2021"},
      {"R.G. nr. 123/2021", "RG:123/2021"},
      {"R.G. NR. 123/2021", "RGNR:123/2021"},
      {"N.R. mod. 21 n. 4567/19", "RGNR:4567/19"},
      // Every spelling of the labels, before and after the number.
      {"causa R G 12/2020 in decisione", "RG:12/2020"},
      {"iscritta al ruolo generale n. 45/2019 del Tribunale", "RG:45/2019"},
      {"iscritta al ruolo gen. 45/2019", "RG:45/2019"},
      {"fascicolo N. R. 1234/21 in corso", "RGNR:1234/21"},
      {"procedimento r.g.n.r. n. 88/2022", "RGNR:88/2022"},
      {"il 12/2020 del R.G. civile", "RG:12/2020"},
      {"il 12 / 2020 R.G. civile", "RG:12 / 2020"},
      {"iscritto al n. 42 del registro", ""},
      {"veicolo targato AB 123 CD", "TARGA:AB 123 CD"},
      {"veicolo targato AU 123 CD", ""},
      {"udienza del 12/03/1980", ""},
      {"nato a Roma il 12/03/1980", "LUOGO:Roma | DATA:12/03/1980"},
      {"nata a Bari il 1° marzo 1975, residente", "LUOGO:Bari | DATA:1° marzo 1975"},
      {"data di nascita: 1980-03-12", "DATA:1980-03-12"},
      {"nato a Roma. Udienza il 12/03/2020", "LUOGO:Roma"},  // the place of birth, not the hearing date
      {"| Paolo Test | TSTPRV80A01H501A | 01/01/1980 |", "PERSONA:Paolo Test | CF:TSTPRV80A01H501A | DATA:01/01/1980"},
  });
}

TEST(MainEngine, DigitGateAndSpecialSpaces) {
  // No digits: only the digit-free rules run (labelled codes, e-mail, tolerant reading).
  EXPECT_EQ(mainFinds("Scrivere a info@example.com senza indugio."), "EMAIL:info@example.com");
  // A no-break space inside a phone number is read as a space; the value keeps it.
  EXPECT_EQ(mainFinds("Tel.\u00A006\u00A01234567"), "TELEFONO:06\u00A01234567");
}

TEST(Detectors, EmailAtEveryOffset) {
  // The at sign is searched eight code units at a time: an address must be
  // found wherever it falls in such a block, including the very end.
  for (size_t pad = 0; pad < 20; ++pad) {
    // The at sign falls at pad + 2, so it runs from 2 to 21 and meets each of the eight places in
    // a block at least twice. The space keeps the semicolons apart from the address.
    std::string text = std::string(pad, ';') + " a@b.it";
    EXPECT_EQ(mainFinds(text.c_str()), "EMAIL:a@b.it") << pad;
  }
}

TEST(Detectors, TolerantEmailNeedsALabelForGuesses) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"e-mail: mario.rossi©gmail.com", "EMAIL:mario.rossi©gmail.com"},
      {"scrivere a mario.rossi©gmail.com", ""},
      {"email: mario.rossi@gmail,com", "EMAIL:mario.rossi@gmail,com"},
      {"mario.rossi@gmail,com", ""},
      {"contatto: mario.rossi@ legalmail .it", "PEC:mario.rossi@ legalmail .it"},
      {"mario.rossi@gmail.com, anna@libero.it", "EMAIL:mario.rossi@gmail.com | EMAIL:anna@libero.it"},
      {"@@@@ @ @", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(detectorFinds(readTolerantEmails, c.text), c.expected) << c.text;
}

// Dates written with full stops or hyphens look like grouped numbers, as do amounts ending in
// ",00", so both serve as decoys.
TEST(Detectors, TolerantPhones) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"tel. O6 l234567", "TELEFONO:O6 l234567"},
      {"chiamare lo 06.123.4567", "TELEFONO:06.123.4567"},
      {"chiamare lo O6.123.4567", ""},  // look-alikes need a label
      {"fattura 06.123.4567", ""},
      {"cell.\n333-123-4567", "TELEFONO:333-123-4567"},
      {"+44 (0) 20 7946 0958", "TELEFONO:+44 (0) 20 7946 0958"},
      {"12.03.1980 e 12-03-1980", ""},
      {"06.123.4567,00 euro", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(detectorFinds(readTolerantPhones, c.text), c.expected) << c.text;
}

// Letter case in a mixed-case 0x address carries its checksum, so changing the final d to D is
// enough to lose it. The all-lowercase address has no such check to fail. The "x" glued to the
// front of the last row rules that address out.
TEST(Detectors, WalletAddresses) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"wallet 0xde709f2102306220921060314715629080e2fb77.", "RISERVATO:0xde709f2102306220921060314715629080e2fb77"},
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "RISERVATO:0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"},
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD", ""},  // checksum broken
      {"0X52908400098527886E0F7030069857D2E4169EE7", ""},
      {"indirizzo bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4 (segwit)", "RISERVATO:bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4"},
      {"x0xde709f2102306220921060314715629080e2fb77", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(detectorFinds(detectWalletAddresses, c.text), c.expected) << c.text;
}

// Several of these texts appear in the main engine tests with another result. The differences are
// pinned on purpose: making the two engines agree would break this test.
TEST(BaselineEngine, Variants) {
  EXPECT_EQ(baselineFinds("veicolo targato AU 123 CD"), "TARGA:AU 123 CD");
  EXPECT_EQ(baselineFinds("scrivere a mario.rossi @ gmail.com"), "");  // no spaces around the sign
  EXPECT_EQ(baselineFinds("C.F. TSTPRV80A01H501B"), "CF:TSTPRV80A01H501B");  // plain shape after a short label
  EXPECT_EQ(baselineFinds("ref. TSTPRV80A01H501B"), "");
  EXPECT_EQ(baselineFinds("R.G. 1234-2021 e 56/2020 R.G."), "RG:56/2020");  // only "/" numbers
  // This has 23 characters where a German IBAN has 22, so a check on country length would drop it.
  EXPECT_EQ(baselineFinds("conto DE543704004405320130001"), "IBAN:DE543704004405320130001");  // no length table
  // Overlaps are resolved by choosing the longer span, not by joining.
  EXPECT_EQ(baselineFinds("tel. 06 1234567 nato il 06/12/1980"), "TELEFONO:06 1234567 | DATA:06/12/1980");
}

// The first two checks give one text to both Italian detectors: "pratica n." silences the first
// but not the baseline one.
TEST(Detectors, PhoneVariantsOnFileNumbers) {
  EXPECT_EQ(detectorFinds(detectItalianPhones, "pratica n. 06 1234567"), "");
  EXPECT_EQ(detectorFinds(detectBaselineItalianPhones, "pratica n. 06 1234567"), "TELEFONO:06 1234567");
  EXPECT_EQ(detectorFinds(detectItalianPhones, "il 3331234567 è attivo"), "TELEFONO:3331234567");
  EXPECT_EQ(detectorFinds(detectItalianPhones, "protocollo 12/03/2021"), "");
  // The international detector leaves +39 numbers alone. The main engine still reports this one,
  // as the prefix tests above show.
  EXPECT_EQ(detectorFinds(detectInternationalPhones, "+39 06 1234567"), "");
}
