// Validators against independent implementations: the tax-code and IBAN
// tables in fixtures/ were produced by codice-fiscale-js and ibantools
// (fixtures/generate_fixtures.js); EIP-55, Keccak-256 and bech32/bech32m
// against their published test vectors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/utf.h"
#include "detect/validators/eip55_check.h"
#include "detect/validators/iban_check.h"
#include "detect/validators/keccak256.h"
#include "detect/validators/segwit_check.h"
#include "detect/validators/tax_code_check.h"
#include "detect/validators/vat_check.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// Reads a fixture table as rows of tab-separated cells, skipping blank lines and lines that start
// with "#". Callers take row[0] as the input and row[1] as the expected verdict without a bounds
// check, so each data row needs at least two cells.
std::vector<std::vector<std::string>> readTable(const std::string& name) {
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/fixtures/" + name);
  // This expectation doesn't stop the function: a missing file is reported by name, then gives an
  // empty table, which the callers' ASSERT_GT on the row count turns into a fatal failure.
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Writes the high half of each byte first, so 0xC5 becomes "c5", in lower case to match the
// expected digests below.
std::string hex(const std::array<uint8_t, 32>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace

TEST(TaxCodeCheck, AgreesWithIndependentImplementation) {
  auto rows = readTable("tax_codes.tsv");
  // Without a minimum row count an empty or cut-off table would let the loop below pass without
  // comparing anything.
  ASSERT_GT(rows.size(), 100u);
  for (const auto& row : rows) EXPECT_EQ(isValidTaxCode(u16(row[0])), row[1] == "1") << row[0];
}

TEST(TaxCodeCheck, RejectsWrongShapes) {
  // In order: 15 characters, 17 characters, a bad month letter, a digit among the surname letters,
  // a "!" in the place number, and 16 good characters followed by "à", which u16 turns from two
  // UTF-8 bytes into one extra character.
  for (const char* code : {"", "TSTPRV80A01H501", "TSTPRV80A01H501AA", "TSTPRV80F01H501A" /* F is no month */,
                           "TST1RV80A01H501A", "TSTPRV80A01H50!A", "TSTPRV80A01H501a\xC3\xA0"}) {
    EXPECT_FALSE(isValidTaxCode(u16(code))) << code;
  }
  // The first fifteen characters add up to 130 under the odd and even position tables, and 130 mod
  // 26 is 0, which gives the check letter A. The same code ending in B must therefore fail.
  EXPECT_TRUE(isValidTaxCode(u"TSTPRV80A01H501A"));
  EXPECT_FALSE(isValidTaxCode(u"TSTPRV80A01H501B"));
  EXPECT_TRUE(isValidTaxCode(u"tstprv80a01h501a"));
  // The structure test looks at shape alone, so it accepts the code that isValidTaxCode has just
  // refused for its check letter.
  EXPECT_TRUE(hasTaxCodeStructure(u"TSTPRV80A01H501B"));
}

TEST(IbanCheck, AgreesWithIndependentImplementation) {
  auto rows = readTable("ibans.tsv");
  ASSERT_GT(rows.size(), 200u);
  for (const auto& row : rows) EXPECT_EQ(isValidIban(u16(row[0])), row[1] == "1") << row[0];
}

TEST(IbanCheck, SpacesCaseAndLengthTable) {
  EXPECT_TRUE(isValidIban(u"IT60 X054 2811 1010 0000 0123 456"));
  EXPECT_TRUE(isValidIban(u"it60x0542811101000000123456"));
  // Still 27 characters without the spaces, the right length for Italy, so the "!" is what must
  // cause the refusal.
  EXPECT_FALSE(isValidIban(u"IT60 X054 2811 1010 0000 0123 45!"));
  // Correct MOD 97 but 26 characters for Italy: rejected by the main check, and by the
  // baseline check (which only knows the Italian length) too.
  EXPECT_FALSE(isValidIban(u"IT90X054281110100000012345"));
  EXPECT_FALSE(isValidIbanBaseline(u"IT90X054281110100000012345"));
  // A German IBAN of the wrong length passes only the baseline check.
  EXPECT_FALSE(isValidIban(u"DE543704004405320130001"));
  EXPECT_TRUE(isValidIbanBaseline(u"DE543704004405320130001"));
  EXPECT_EQ(ibanLength(u"NO"), 15);
  // A country without IBANs gives an empty optional, not a length of zero.
  EXPECT_FALSE(ibanLength(u"US").has_value());
}

// For 01234567897 the digits in odd places add up to 27 and the doubled ones, less 9 when above 9,
// to 23; the total of 50 is a multiple of 10. Ending in 0 instead gives 43 and fails. Eleven zeros
// add up to 0, which Luhn alone would accept, so they need a refusal of their own.
TEST(VatCheck, LuhnPrefixAndZeros) {
  struct Case {
    const char16_t* number;
    bool valid;
  } cases[] = {
      {u"01234567897", true}, {u"IT01234567897", true}, {u"it01234567897", true}, {u"01234567890", false},
      {u"00000000000", false}, {u"0123456789", false},  {u"012345678970", false}, {u"0123456789A", false},
      {u"12345678903", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidVatNumber(c.number), c.valid) << toUtf8(c.number);
}

TEST(Keccak256, PublishedVectors) {
  // Keccak-256 pads its input differently from the standardised SHA3-256, so even the empty input
  // tells the two apart.
  EXPECT_EQ(hex(keccak256("")), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
  EXPECT_EQ(hex(keccak256("abc")), "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
  // Longer than one 136-byte block.
  EXPECT_EQ(hex(keccak256(std::string(200, 'a'))).size(), 64u);
}

TEST(Eip55Check, PublishedAddresses) {
  // The last two addresses have letters of a single case, one all capitals and one all lower case;
  // the first four mix them.
  for (const char16_t* ok : {u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", u"0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
                             u"0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", u"0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb",
                             u"0x52908400098527886E0F7030069857D2E4169EE7", u"0xde709f2102306220921060314715629080e2fb77"}) {
    EXPECT_TRUE(isValidEip55Address(ok)) << toUtf8(ok);
  }
  // In order: the case of the last letter flipped, a capital X in the prefix, 39 digits, 41
  // digits, and a "g" that is no hex digit.
  for (const char16_t* bad : {u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD", u"0X52908400098527886E0F7030069857D2E4169EE7",
                              u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAe", u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAedd",
                              u"0xgaAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"}) {
    EXPECT_FALSE(isValidEip55Address(bad)) << toUtf8(bad);
  }
}

TEST(SegwitCheck, Bip173AndBip350Vectors) {
  // The character after the separator "1" is the witness version: q is 0, p is 1, z is 2 and s is
  // 16. Version 0 takes a bech32 checksum and later versions bech32m, so the list covers both, as
  // well as an address wholly in capitals.
  for (const char16_t* ok :
       {u"BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4",
        u"bc1pw508d6qejxtdg4y5r3zarvary0c5xw7kw508d6qejxtdg4y5r3zarvary0c5xw7kt5nd6y", u"BC1SW50QGDZ25J",
        u"bc1zw508d6qejxtdg4y5r3zarvaryvaxxpcs", u"bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqzk5jj0"}) {
    EXPECT_TRUE(isValidSegwitAddress(ok)) << toUtf8(ok);
  }
  for (const char16_t* bad : {
           u"bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqh2y7hd",  // bech32 checksum on version 1
           u"BC1S0XLXVLHEMJA6C4DQV22UAPCTQUPFHLXM9H8Z3K2E72Q4K9HCZ7VQ54WELL",  // bech32 checksum on version 16
           u"bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kemeawh",                      // bech32m checksum on version 0
           u"bc1rw5uspcuh",                                                   // 1-byte program
           u"bc10w508d6qejxtdg4y5r3zarvary0c5xw7kw508d6qejxtdg4y5r3zarvary0c5xw7kw5rljs90",  // 41 bytes
           u"BC1QR508D6QEJXTDG4Y5R3ZARVARYV98GJ9P",  // 16 bytes for version 0
           u"bc1zw508d6qejxtdg4y5r3zarvaryvqyzf3du",  // more than 4 padding bits
           u"bc1gmk9yu",                              // no data
           u"BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7Kv8f3t4",  // mixed case
           u"bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t5",  // checksum off by one character
       }) {
    EXPECT_FALSE(isValidSegwitAddress(bad)) << toUtf8(bad);
  }
}
