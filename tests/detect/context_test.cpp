// Context tests shared by the detectors: label tests, the column-or-list
// header test, the tolerant reader and the phone rules.
#include <gtest/gtest.h>

#include "core/regex.h"
#include "core/utf.h"
#include "detect/contacts/phone_rules.h"
#include "detect/header_test.h"
#include "detect/identifiers/labels.h"
#include "detect/label_tests.h"
#include "detect/tolerant_reader.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// Position of the marker "^" in a text written with it; the marker is removed.
std::pair<std::u16string, size_t> at(const char* withMarker) {
  std::u16string t = u16(withMarker);
  // The index is taken before the erasure, so it ends up on the character that followed the
  // marker: "P.IVA ^0123" gives 6, the place of the 0. Each text must hold a marker: without one,
  // find returns npos and erase throws std::out_of_range.
  size_t p = t.find(u'^');
  t.erase(p, 1);
  return {t, p};
}

}  // namespace

// Each row goes through both tests to show where they part. A line feed stops the short test but
// not the line test, which accepts a label on the line just above. A semicolon after the label, or
// a full stop glued before it, stops only the line test.
TEST(LabelTests, ShortAndOnLine) {
  struct Case {
    const char* text;
    bool shortVat, lineVat;
  } cases[] = {
      {"P.IVA ^01234567890", true, true},
      {"partita IVA: ^01234567890", true, true},
      {"P.IVA 123 e poi ^01234567890", false, false},              // a digit in between
      {"P.IVA\n^01234567890", false, true},                        // label on the line before
      {"P.IVA\nriga\n^01234567890", false, false},                 // two lines before
      {"scrivere a info.p.iva ^01234567890", true, false},         // after a full stop: not a label on the line
      {"P.IVA; ^01234567890", true, false},                        // a semicolon after the label
      {"nessuna etichetta ^01234567890", false, false},
  };
  for (const auto& c : cases) {
    auto [text, pos] = at(c.text);
    EXPECT_EQ(shortLabelTest(text, pos, labels::vatShort()), c.shortVat) << c.text;
    EXPECT_EQ(labelOnLineTest(text, pos, labels::vatLine()), c.lineVat) << c.text;
  }
}

// The first two rows share one table and differ only in the marker's place: true under "Codice
// fiscale", false under "Nome". A header therefore counts for its own column, not for the whole
// row. In a list the heading takes that part, even across a blank line and earlier items.
TEST(HeaderTest, TablesRowsAndLists) {
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"| Nome | Codice fiscale |\n|---|---|\n| Mario | ^TSTPRV80A01H501B |", true},
      {"| Nome | Codice fiscale |\n|---|---|\n| ^Mario | TSTPRV80A01H501B |", false},
      {"| Nome | Note |\n|---|---|\n| Mario | ^TSTPRV80A01H501B |", false},
      {"| Mario | ^TSTPRV80A01H501B |", false},  // no header row above
      {"nome;codice fiscale\nMario;^TSTPRV80A01H501B", true},
      {"nome;note\nMario;^TSTPRV80A01H501B", false},
      {"Codici fiscali dei soci:\n\n- TSTPRV80A01H501A\n- ^TSTPRV80A01H501B\n", true},
      {"Elenco dei soci:\n- ^TSTPRV80A01H501B\n", false},
      {"- ^TSTPRV80A01H501B\n", false},  // no heading at all
  };
  for (const auto& c : cases) {
    auto [text, pos] = at(c.text);
    HeaderTest headers(text);
    EXPECT_EQ(headers.test(pos, labels::taxCodeHeader()), c.expected) << c.text;
  }
}

TEST(HeaderTest, LongTableIsWalkedOnceAndStaysCorrect) {
  std::u16string text = u"| Nome | IBAN |\n|---|---|\n";
  std::vector<size_t> cells;
  for (int i = 0; i < 5000; ++i) {
    text += u"| Persona | ";
    // Stored before the IBAN is appended, so it marks that cell's first character. An offset stays
    // right while the string grows; a pointer could dangle after a reallocation.
    cells.push_back(text.size());
    text += u"IT60X0542811101000000123456 |\n";
  }
  HeaderTest headers(text);
  for (size_t p : cells) ASSERT_TRUE(headers.test(p, labels::ibanHeader()));
}

// The count n leaves separators out: 4 * 6 + 3 = 27 for the grouped Italian IBAN, 11 for a VAT
// number, 13 with its "IT". Look-alikes come back as written, so "IT6O" keeps its letter O.
TEST(TolerantReader, SeparatorsLineFeedsAndDigitPositions) {
  struct Case {
    const char* text;
    size_t n;
    ReadingKind kind;
    const char* value;  // nullptr: nothing read
  } cases[] = {
      {"IT60 X054-2811.1010 0000 0123 456 fine", 27, ReadingKind::Iban, "IT60X0542811101000000123456"},
      {"IT60 X054 2811\n1010 0000 0123 456", 27, ReadingKind::Iban, "IT60X0542811101000000123456"},
      {"IT60 X054\n2811\n1010 0000 0123 456", 27, ReadingKind::Iban, nullptr},  // two line feeds
      {"ITx0 X054 2811 1010 0000 0123 456", 27, ReadingKind::Iban, nullptr},     // check digit not digit-like
      {"IT6O X054 2811 1010 0000 0123 456", 27, ReadingKind::Iban, "IT6OX0542811101000000123456"},
      {"IT60 X054 2811 1010 0000 0123 4567", 27, ReadingKind::Iban, nullptr},    // runs on
      {"IT60         X054 2811 1010 0000 0123 456", 27, ReadingKind::Iban, nullptr},  // 9 separators
      {"012 345 678 97", 11, ReadingKind::Vat, "01234567897"},
      {"O12 345 678 9l", 11, ReadingKind::Vat, "O123456789l"},
      {"012 345 678 9x", 11, ReadingKind::Vat, nullptr},
      {"IT 012 345 678 97", 13, ReadingKind::Vat, "IT01234567897"},
      {"012,345", 11, ReadingKind::Vat, nullptr},
  };
  for (const auto& c : cases) {
    auto read = readTolerant(u16(c.text), 0, c.n, c.kind);
    if (!c.value) {
      EXPECT_FALSE(read.has_value()) << c.text;
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the result and an empty one
      // holds no value.
      ASSERT_TRUE(read.has_value()) << c.text;
      EXPECT_EQ(toUtf8(read->value), c.value) << c.text;
    }
  }
}

TEST(PhoneRules, ValidityAndLabels) {
  struct Validity {
    const char* text;
    bool valid;
  } numbers[] = {
      {"06 1234567", true},     {"333 1234567", true},      {"+39 333 1234567", true}, {"0039 06 1234567", true},
      {"+39 123 4567890", false}, {"+44 20 7946 0958", true}, {"1234567890", false},    {"06 12", false},
      {"O6 l234567", true},     {"800 123456", true},       {"3331234567 8", false},
  };
  for (const auto& c : numbers) EXPECT_EQ(isValidPhone(u16(c.text)), c.valid) << c.text;

  struct Label {
    const char* text;
    bool labelled;
  } labels[] = {
      {"Tel. ^06 1234567", true},           {"Tel. ufficio: ^06 1234567", true}, {"cellulare\n^333 1234567", true},
      {"hotel ^06 1234567", false},         {"tel. 06 111 fax ^06 222", true},   {"tel. e poi ^06 1234567", false},
      {"info.tel ^06 1234567", false},
  };
  // "tel" must begin its word, so "hotel" is no label here. "Tel. ufficio:" may stand before the
  // number, but "tel. e poi" may not.
  for (const auto& c : labels) {
    auto [text, pos] = at(c.text);
    EXPECT_EQ(phoneLabelTest(text, pos), c.labelled) << c.text;
  }
  // The word that phoneLabelTest turns down in the table above is enough for this looser test, so
  // the two are not interchangeable.
  auto [text, pos] = at("prenotare all'hotel ^1234");
  EXPECT_TRUE(phoneKeywordBefore(text, pos));  // the keyword has no left word boundary, by design
}
