/*
 * Checks how a receipt is built, extended with the files produced and written out as Markdown and
 * JSON. Most tests start from sampleInput(), change a few fields and hand the result to
 * makeReceipt(). addReceiptArtifacts() then gives a second receipt that carries the list of files
 * and a new output fingerprint. The expected fingerprints are constants, so the program's hashing
 * is not checked against itself. A fixed time lets whole documents be compared as text.
 */
#include "output/receipt.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/sha256.h"
#include "core/utf.h"

using namespace tarvela;
using namespace std::chrono;

namespace {

// Fingerprints computed outside the program (sha256sum) for the bytes named.
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";        // "abc"
// The accented letter takes two bytes in UTF-8, so this covers six bytes; a hash of the UTF-16
// text would not match.
constexpr const char* kCitta = "74486d610c94568c13bdf76de467bf3fb915a5f6023979874dcd4cca877c0649";      // "città" (UTF-8)
constexpr const char* kPart1 = "23723a5ddf80b917f97dba0f138f30ef1473629af5b91b13f1158dd36c5bb44f";      // "Ciao [PERSONA_1]."
constexpr const char* kPart2 = "8efc9e792dd598f91089dfe22e1b9b973389985dfc551f0e98315dde240c117b";      // "second part"
// The manifest names each part's format, so the same two parts have another fingerprint when they
// are added as txt.
constexpr const char* kManifestMd = "04ee4bf963859293ded0752ad168e5d86b785071d09481d935de4ddad6d7000a";  // two md parts
// The first text is 17 bytes long and the second 11, the sizes expected in the artifacts, the
// manifest and the Markdown lines.
const std::vector<std::string> kOnePart{"Ciao [PERSONA_1]."};
const std::vector<std::string> kTwoParts{"Ciao [PERSONA_1].", "second part"};

// Midnight UTC of the date plus the time of day. Finer units do not convert to milliseconds
// implicitly, so cases that need microseconds add them to the result.
system_clock::time_point at(year_month_day date, milliseconds timeOfDay) {
  return system_clock::time_point(sys_days(date)) + timeOfDay;
}

// The 7 milliseconds must print as ".007", which shows that the fraction is padded to three
// digits.
const system_clock::time_point kNow = at(2026y / October / 18, 9h + 30min + 7ms);

// CF has a count of zero, so whatever is written from this sample must show PERSONA and IBAN
// alone.
ReceiptInput sampleInput(Language language) {
  ReceiptInput input;
  input.fileName = u"contratto";
  // The original comes in as a finished fingerprint, whereas the output comes in as text that
  // makeReceipt() hashes itself.
  input.sha256Original = sha256Hex(std::string_view("abc"));
  input.output = u"città";
  input.operations = {"riduzione", "protezione"};
  input.replaced = {{"PERSONA", 3}, {"CF", 0}, {"IBAN", 1}};
  input.reviewedByUser = true;
  input.tokens = ReceiptTokens{12345, 6789};
  input.now = kNow;
  input.language = language;
  return input;
}

// Converts to UTF-8 so that the result compares with ordinary string literals. The language is a
// separate argument here; the one in ReceiptInput has already gone into the receipt.
std::string markdown(const Receipt& receipt, Language language) { return toUtf8(receiptToMarkdown(receipt, language)); }

}  // namespace

TEST(Receipt, CreatedAtIsUtcWithMilliseconds) {
  struct Case {
    system_clock::time_point now;
    const char* expected;
  };
  // The time one millisecond before the epoch needs its day rounded down, to 31 December 1969.
  // Rounding toward zero would give 1 January 1970 with a negative time of day.
  const Case cases[] = {
      {kNow, "2026-10-18T09:30:00.007Z"},
      {at(2024y / February / 29, 23h + 59min + 59s + 999ms), "2024-02-29T23:59:59.999Z"},
      {system_clock::time_point{} - 1ms, "1969-12-31T23:59:59.999Z"},
      // Finer precision is cut, never rounded up into the next second.
      {at(2026y / January / 1, 0h) + 999us, "2026-01-01T00:00:00.000Z"},
      {at(2026y / January / 1, 59s) + 999999us, "2026-01-01T00:00:59.999Z"},
  };
  for (const Case& c : cases) {
    ReceiptInput input = sampleInput(Language::en);
    input.now = c.now;
    EXPECT_EQ(makeReceipt(input).createdAt, c.expected);
  }
}

TEST(Receipt, DefaultTimeIsNow) {
  ReceiptInput input = sampleInput(Language::en);
  // With no time given, makeReceipt() reads the clock itself, so the test can only bracket the
  // result between two readings of its own.
  input.now.reset();
  const auto before = floor<milliseconds>(system_clock::now());
  const std::string createdAt = makeReceipt(input).createdAt;
  const auto after = system_clock::now();
  ReceiptInput fixed = sampleInput(Language::en);
  fixed.now = before;
  // Every field has a fixed width and they run from year to millisecond, so at 24 characters
  // comparing the strings compares the times. Both bounds are cut to the millisecond too, hence
  // equality is allowed.
  ASSERT_EQ(createdAt.size(), 24u);
  EXPECT_GE(createdAt, makeReceipt(fixed).createdAt);
  fixed.now = after;
  EXPECT_LE(createdAt, makeReceipt(fixed).createdAt);
}

TEST(Receipt, FingerprintsOfOriginalOutputAndSingleFile) {
  const Receipt receipt = makeReceipt(sampleInput(Language::en));
  EXPECT_EQ(receipt.kind, "tarvela-ricevuta");
  EXPECT_EQ(receipt.engine, "0.1.0");
  EXPECT_EQ(receipt.file.sha256Original, kAbc);
  EXPECT_EQ(receipt.file.sha256Output, kCitta);  // the output text's UTF-8 bytes
  // No list at all, rather than an empty one, marks a receipt without files.
  EXPECT_FALSE(receipt.artifacts.has_value());

  // The content is plain text although the format says pdf: fingerprint and size come from the
  // bytes as given. With a single file, its own fingerprint replaces that of the output text, and
  // no manifest is involved.
  const Receipt withFile = addReceiptArtifacts(receipt, kOnePart, "pdf");
  ASSERT_TRUE(withFile.artifacts.has_value());
  ASSERT_EQ(withFile.artifacts->size(), 1u);
  const ReceiptArtifact& only = withFile.artifacts->front();
  EXPECT_EQ(only.part, 1);
  EXPECT_EQ(only.format, "pdf");
  EXPECT_EQ(only.sha256, kPart1);
  EXPECT_EQ(only.bytes, 17);
  EXPECT_EQ(withFile.file.sha256Output, kPart1);
  EXPECT_EQ(withFile.file.sha256Original, kAbc);
  EXPECT_EQ(withFile.createdAt, receipt.createdAt);
  EXPECT_EQ(withFile.replaced, receipt.replaced);
}

TEST(Receipt, SeveralFilesAreFingerprintedThroughTheirManifest) {
  const Receipt receipt = addReceiptArtifacts(makeReceipt(sampleInput(Language::en)), kTwoParts, "txt");
  ASSERT_TRUE(receipt.artifacts.has_value());
  // The manifest is compact JSON with its keys in this order. A single added space or swapped key
  // would change the fingerprint checked below.
  const std::string manifest =
      R"([{"part":1,"format":"txt","sha256":"23723a5ddf80b917f97dba0f138f30ef1473629af5b91b13f1158dd36c5bb44f","bytes":17},)"
      R"({"part":2,"format":"txt","sha256":"8efc9e792dd598f91089dfe22e1b9b973389985dfc551f0e98315dde240c117b","bytes":11}])";
  EXPECT_EQ(receiptManifestJson(*receipt.artifacts), manifest);
  // sha256sum of `manifest` exactly as written above.
  EXPECT_EQ(receipt.file.sha256Output, "a6a02601bab078577f53ad868be11d6b448bd9b447010698883635453322e35b");

  // Adding again replaces the list rather than appending to it.
  const Receipt again = addReceiptArtifacts(receipt, kOnePart, "md");
  ASSERT_EQ(again.artifacts->size(), 1u);
  // Back to one file, the fingerprint is again that of the file itself, not of a one-entry
  // manifest.
  EXPECT_EQ(again.file.sha256Output, kPart1);
}

TEST(Receipt, ReplacedKeepsFirstOrderDropsZeroAndMergesRepeats) {
  ReceiptInput input = sampleInput(Language::en);
  // The two TELEFONO counts add up to 5 and stay at the first one's place, before PERSONA. CF with
  // 0 and PIVA with -1 drop out.
  input.replaced = {{"TELEFONO", 2}, {"CF", 0}, {"PERSONA", 1}, {"TELEFONO", 3}, {"PIVA", -1}};
  const std::vector<std::pair<std::string, int64_t>> expected{{"TELEFONO", 5}, {"PERSONA", 1}};
  EXPECT_EQ(makeReceipt(input).replaced, expected);
}

TEST(Receipt, MarkdownWithOneAndWithSeveralParts) {
  // The leading std::string is what lets + join the pieces, since a literal and a pointer such as
  // kAbc cannot be added. This head and the table below are the same for both languages.
  const std::string head = std::string("# Ricevuta Tarvela\n") +
                           "- Data e ora: 2026-10-18T09:30:00.007Z\n"
                           "- File: contratto\n"
                           "- Operazioni: riduzione, protezione\n"
                           "- Revisione dell'utente prima dell'esportazione: sì\n"
                           "- Token: 12345 → 6789\n"
                           "- Impronta SHA-256 dell'originale: `" + kAbc + "`\n";
  // Rows show labels in place of codes and follow the order of the receipt.
  const std::string table =
      "\n"
      "| Dati sostituiti | Quantità |\n"
      "|---|---|\n"
      "| Nomi di persona | 3 |\n"
      "| IBAN | 1 |\n";
  const std::string noticeEn =
      "_This receipt lists what was replaced on your device and when, and records whether you confirmed the review. "
      "It is not a certification and does not attest to the anonymity of the text._";
  const std::string noticeIt =
      "_Questa ricevuta elenca che cosa è stato sostituito sul tuo dispositivo e quando, e indica se hai confermato la "
      "revisione. Non è una certificazione e non attesta l’anonimato del testo._";
  struct Case {
    Language language;
    const std::vector<std::string>* files;
    std::string partLines;
    std::string notice;
  };
  // The language changes the part lines, the manifest line and the notice, while the fingerprint
  // line for a single file reads the same in both. That line gives the file's own hash; with two
  // parts it gives way to the manifest's.
  const Case cases[] = {
      {Language::en, &kOnePart,
       std::string("- Part 1 (md, 17 bytes): SHA-256 `") + kPart1 + "`\n" +
           "- Impronta SHA-256 del file prodotto: `" + kPart1 + "`\n",
       noticeEn},
      {Language::it, &kOnePart,
       std::string("- Parte 1 (md, 17 byte): SHA-256 `") + kPart1 + "`\n" +
           "- Impronta SHA-256 del file prodotto: `" + kPart1 + "`\n",
       noticeIt},
      {Language::en, &kTwoParts,
       std::string("- Part 1 (md, 17 bytes): SHA-256 `") + kPart1 + "`\n" +
           "- Part 2 (md, 11 bytes): SHA-256 `" + kPart2 + "`\n" +
           "- SHA-256 of the parts manifest (JSON): `" + kManifestMd + "`\n",
       noticeEn},
      {Language::it, &kTwoParts,
       std::string("- Parte 1 (md, 17 byte): SHA-256 `") + kPart1 + "`\n" +
           "- Parte 2 (md, 11 byte): SHA-256 `" + kPart2 + "`\n" +
           "- Impronta SHA-256 dell'elenco delle parti (JSON): `" + kManifestMd + "`\n",
       noticeIt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language == Language::en ? "en" : "it");
    const Receipt receipt = addReceiptArtifacts(makeReceipt(sampleInput(c.language)), *c.files, "md");
    EXPECT_EQ(markdown(receipt, c.language), head + c.partLines + table + c.notice);
  }
}

TEST(Receipt, MarkdownWithoutFilesTokensOrReplacements) {
  ReceiptInput input = sampleInput(Language::it);
  input.operations = {"protezione"};
  // The only count is zero, so no row is left and the table shows a dash with 0 instead of ending
  // after its heading.
  input.replaced = {{"CF", 0}};
  input.reviewedByUser = false;
  // Without token counts the whole line disappears. Without files there are no part lines, and the
  // fingerprint of the product is that of the output text.
  input.tokens.reset();
  const std::string expected = std::string("# Ricevuta Tarvela\n") +
                               "- Data e ora: 2026-10-18T09:30:00.007Z\n"
                               "- File: contratto\n"
                               "- Operazioni: protezione\n"
                               "- Revisione dell'utente prima dell'esportazione: no\n"
                               "- Impronta SHA-256 dell'originale: `" + kAbc + "`\n" +
                               "- Impronta SHA-256 del file prodotto: `" + kCitta + "`\n" +
                               "\n"
                               "| Dati sostituiti | Quantità |\n"
                               "|---|---|\n"
                               "| — | 0 |\n"
                               "_Questa ricevuta elenca che cosa è stato sostituito sul tuo dispositivo e quando, e "
                               "indica se hai confermato la revisione. Non è una certificazione e non attesta "
                               "l’anonimato del testo._";
  EXPECT_EQ(markdown(makeReceipt(input), Language::it), expected);
}

TEST(Receipt, CategoryLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"PERSONA", "Nomi di persona"},  {"CF", "Codici fiscali"},     {"PIVA", "Partite IVA"},
      {"IBAN", "IBAN"},                {"EMAIL", "E-mail"},          {"PEC", "PEC"},
      {"TELEFONO", "Telefoni"},        {"TARGA", "Targhe"},          {"RG", "Numeri di R.G."},
      {"RGNR", "Numeri di R.G.N.R."},  {"DATA", "Date di nascita"},  {"INDIRIZZO", "Indirizzi"},
      {"SOCIETA", "Società"},          {"LUOGO", "Luoghi di nascita"},
      {"RISERVATO", "Voci del dizionario personale"},
      {"NUOVA", "NUOVA"},  // a code without a label shows itself
  };
  // The lookup takes no language, so these labels also appear in a receipt written in English.
  for (const auto& [code, label] : cases) EXPECT_EQ(toUtf8(receiptCategoryLabel(code)), label) << code;
}

TEST(Receipt, JsonKeepsFieldOrderAndTwoSpaceIndent) {
  const Receipt receipt = addReceiptArtifacts(makeReceipt(sampleInput(Language::it)), kTwoParts, "md");
  // Comparing the whole text also fixes that "replaced" keeps the receipt's order, PERSONA before
  // IBAN, that accented letters are written as themselves rather than as escapes, and that no line
  // break follows the last brace.
  const std::string expected = std::string(R"({
  "kind": "tarvela-ricevuta",
  "engine": "0.1.0",
  "createdAt": "2026-10-18T09:30:00.007Z",
  "file": {
    "name": "contratto",
    "sha256Original": "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    "sha256Output": "04ee4bf963859293ded0752ad168e5d86b785071d09481d935de4ddad6d7000a"
  },
  "operations": [
    "riduzione",
    "protezione"
  ],
  "replaced": {
    "PERSONA": 3,
    "IBAN": 1
  },
  "reviewedByUser": true,
  "tokens": {
    "before": 12345,
    "after": 6789
  },
  "notice": "Questa ricevuta elenca che cosa è stato sostituito sul tuo dispositivo e quando, e indica se hai confermato la revisione. Non è una certificazione e non attesta l’anonimato del testo.",
  "artifacts": [
    {
      "part": 1,
      "format": "md",
      "sha256": "23723a5ddf80b917f97dba0f138f30ef1473629af5b91b13f1158dd36c5bb44f",
      "bytes": 17
    },
    {
      "part": 2,
      "format": "md",
      "sha256": "8efc9e792dd598f91089dfe22e1b9b973389985dfc551f0e98315dde240c117b",
      "bytes": 11
    }
  ]
})");
  EXPECT_EQ(receiptToJson(receipt), expected);
}

TEST(Receipt, JsonLeavesOutAbsentFieldsAndSurvivesMalformedText) {
  ReceiptInput input = sampleInput(Language::en);
  input.fileName = std::u16string(u"a\"b") + char16_t(0xD800);  // a quote to escape and a lone surrogate
  // An empty list of operations is still written, as [], unlike tokens and artifacts, whose keys
  // vanish when absent.
  input.operations = {};
  // PERSONA drops out for its zero. The other code is kept, and its stray byte comes out as
  // U+FFFD, as does the lone surrogate in the name.
  input.replaced = {{"PERSONA", 0}, {std::string("X\xFF"), 1}};  // invalid UTF-8 in a caller's code
  input.reviewedByUser = false;
  input.tokens.reset();
  const std::string expected = std::string(R"({
  "kind": "tarvela-ricevuta",
  "engine": "0.1.0",
  "createdAt": "2026-10-18T09:30:00.007Z",
  "file": {
    "name": "a\"b�",
    "sha256Original": "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    "sha256Output": "74486d610c94568c13bdf76de467bf3fb915a5f6023979874dcd4cca877c0649"
  },
  "operations": [],
  "replaced": {
    "X�": 1
  },
  "reviewedByUser": false,
  "notice": "This receipt lists what was replaced on your device and when, and records whether you confirmed the review. It is not a certification and does not attest to the anonymity of the text."
})");
  const Receipt receipt = makeReceipt(input);
  EXPECT_EQ(receiptToJson(receipt), expected);
  // Markdown from the same malformed text only has to be produced without an exception; its
  // wording is not compared.
  EXPECT_NO_THROW(receiptToMarkdown(receipt, Language::en));
}

TEST(Receipt, UnknownFileFormatIsRefused) {
  const Receipt receipt = makeReceipt(sampleInput(Language::en));
  // A try block instead of EXPECT_THROW, because the kind and the detail, which carries the
  // refused format, are checked as well.
  try {
    addReceiptArtifacts(receipt, kOnePart, "docx");
    FAIL() << "docx accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::UnknownOutputFormat);
    EXPECT_EQ(failure.detail(), "docx");
  }
}
