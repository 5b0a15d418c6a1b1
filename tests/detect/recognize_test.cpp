// The recognize pipeline: emphasis, quotes, reference zones, wallets,
// dictionary, disabled categories, the particle-name rule and the cache.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/pipeline/finance_filter.h"
#include "detect/pipeline/particle_names.h"
#include "detect/pipeline/single_number_cache.h"
#include "detect/recognize.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

std::string show(const SpanList& spans) {
  std::string out;
  for (const Span& s : spans) out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value) + ":" +
                                 std::string(sourceName(s.source));
  return out;
}

std::string found(const char* text, const RecognitionOptions& options = {}) { return show(recognize(u16(text), options)); }

void expectInvariants(std::u16string_view text, const SpanList& spans) {
  for (size_t i = 0; i < spans.size(); ++i) {
    ASSERT_LT(spans[i].start, spans[i].end);
    ASSERT_LE(spans[i].end, text.size());
    EXPECT_EQ(spans[i].value, text.substr(spans[i].start, spans[i].length()));
    if (i > 0) {
      EXPECT_LE(spans[i - 1].end, spans[i].start);
    }
  }
}

}  // namespace

TEST(Recognize, EmptyAndPlainText) {
  EXPECT_TRUE(recognize(u"").empty());
  EXPECT_EQ(found("Il Tribunale di Roma ha fissato udienza."), "");
}

TEST(Recognize, EmphasisMarkersWidenOnlyAcrossPairs) {
  RecognitionOptions dictionary;
  dictionary.dictionary = {{u"Mario Rossi", "PERSONA"}};
  EXPECT_EQ(found("Firma: Mario **Rossi** in calce", dictionary), "PERSONA:Mario **Rossi**:dizionario");
  EXPECT_EQ(found("Firma: **Mario** Rossi in calce", dictionary), "PERSONA:**Mario** Rossi:dizionario");
  EXPECT_EQ(found("Firma: **Mario Rossi** in calce", dictionary), "PERSONA:Mario Rossi:dizionario");
  EXPECT_EQ(found("il codice _TSTPRV80A01H501A_ e il telefono **06 1234567**"),
            "CF:TSTPRV80A01H501A:regola | TELEFONO:06 1234567:regola");
  EXPECT_EQ(found("cf TST**PRV80A01H501A"), "CF:TST**PRV80A01H501A:regola");  // a lone marker inside a code
}

TEST(Recognize, QuotesAreNeutralisedExceptForDefinedTerms) {
  RecognitionOptions dictionary;
  dictionary.dictionary = {{u"Cliente", "PERSONA"}};
  // A defined term keeps its quotes; the dictionary still finds the word inside.
  EXPECT_EQ(found("di seguito «il Cliente»", dictionary), "PERSONA:Cliente:dizionario");
  EXPECT_EQ(found("il codice \"TSTPRV80A01H501A\" è stato verificato"), "CF:TSTPRV80A01H501A:regola");
}

TEST(Recognize, ReferenceZonesVetoSpans) {
  // An LEI code removes the spans over it; a year/number reference removes a date over it.
  EXPECT_EQ(found("LEI 815600ABCDEFGHIJ1234 della banca"), "");
  RecognitionOptions dictionary;
  dictionary.dictionary = {{u"815600ABCDEFGHIJ1234", "RISERVATO"}};
  EXPECT_EQ(found("LEI 815600ABCDEFGHIJ1234 della banca", dictionary), "RISERVATO:815600ABCDEFGHIJ1234:dizionario");
  EXPECT_EQ(found("nato il 2021/345 secondo il registro"), "");
}

TEST(Recognize, WalletOverridesOtherRuleSpans) {
  // The hexadecimal digits hold an eleven-digit run a VAT rule could take; the wallet wins.
  std::string text = "wallet 0xde709f2102306220921060314715629080e2fb77 confermato";
  EXPECT_EQ(found(text.c_str()), "RISERVATO:0xde709f2102306220921060314715629080e2fb77:regola");
  RecognitionOptions disabled;
  disabled.disabled = {"RISERVATO"};
  EXPECT_EQ(found(text.c_str(), disabled).find("RISERVATO"), std::string::npos);
}

TEST(Recognize, DictionaryAndDisabledCategories) {
  RecognitionOptions options;
  options.dictionary = {{u"Progetto  Aurora", "RISERVATO"}, {u"x", "RISERVATO"}, {u"a.b(c)", "SOCIETA"}};
  EXPECT_EQ(found("Il progetto\naurora e la società A.B(C) srl", options),
            "RISERVATO:progetto\naurora:dizionario | SOCIETA:A.B(C):dizionario");
  options = {};
  options.disabled = {"TELEFONO"};
  EXPECT_EQ(found("Tel. 06 1234567, CF TSTPRV80A01H501A", options), "CF:TSTPRV80A01H501A:regola");
  options.dictionary = {{u"06 1234567", "TELEFONO"}};
  EXPECT_EQ(found("Tel. 06 1234567", options), "TELEFONO:06 1234567:dizionario");
}

TEST(Recognize, NerSpansAreAddedUnchanged) {
  RecognitionOptions options;
  options.nerSpans = {makeSpan("PERSONA", u"Oggi Ada firma", 5, 8, kSourceNer)};
  EXPECT_EQ(found("Oggi Ada firma", options), "PERSONA:Ada:ner");
}

TEST(Recognize, ParticleNames) {
  EXPECT_EQ(found("Ha firmato Marco de Rossi in qualità di teste."), "PERSONA:Marco de Rossi:regola");
  EXPECT_EQ(found("Si è trasferito a Rio de Janeiro nel frattempo."), "");
  // After an address word the particle-name rule takes no name; the baseline
  // engine's name scan, which does not look at the street, fills the gap.
  EXPECT_EQ(show(applyParticleNameRule(u"residente in via Marco de Rossi", {}, {})), "");
  EXPECT_EQ(found("residente in via Marco de Rossi"), "PERSONA:Marco de Rossi:regola");
  RecognitionOptions disabled;
  disabled.disabled = {"PERSONA"};
  EXPECT_EQ(found("Ha firmato Marco de Rossi.", disabled), "");
}

TEST(FinanceFilter, DropsNamesMadeOfFinanceWords) {
  std::u16string text = u"The Reserve Assets are held. Nome: Reserve Assets";
  FinanceFilter filter(text);
  Span first = makeSpan("PERSONA", text, 4, 18);
  Span labelled = makeSpan("PERSONA", text, 35, 49);
  Span fromUser = makeSpan("PERSONA", text, 4, 18, kSourceDictionary);
  EXPECT_TRUE(filter.rejects(first));
  EXPECT_FALSE(filter.rejects(labelled));
  EXPECT_FALSE(filter.rejects(fromUser));
  EXPECT_FALSE(filter.rejects(makeSpan("SOCIETA", text, 4, 18)));
}

TEST(Recognize, SingleNumberCacheGivesEqualResults) {
  clearSingleNumberCache();
  SpanList first = recognize(u"Rinvio al 2023 chiesto da Marco de Rossi.");
  SpanList second = recognize(u"Rinvio al 2024 chiesto da Marco de Rossi.");
  EXPECT_EQ(first, second);
  ASSERT_FALSE(second.empty());
  ASSERT_TRUE(second[0].context && first[0].context);
  EXPECT_EQ(second[0].context->reusable, first[0].context->reusable);
  EXPECT_NE(second[0].context->reusable, nullptr);
  EXPECT_EQ(toUtf8(second[0].context->text), "Rinvio al 2024 chiesto da Marco de Rossi.");
  // No key: a phone keyword before the number, two numbers, or a number glued to letters.
  EXPECT_FALSE(singleNumberKey(u"chiamare il numero 1234").has_value());
  EXPECT_FALSE(singleNumberKey(u"anni 1234 e 5678").has_value());
  EXPECT_FALSE(singleNumberKey(u"codice A1234").has_value());
  EXPECT_TRUE(singleNumberKey(u"entro il 2024.").has_value());
}

TEST(Recognize, HostileInputStaysLinearAndSafe) {
  std::u16string lone = u"CF \xD800TSTPRV80A01H501A\xDC00 tel. 06 1234567 \xDBFF";
  SpanList spans = recognize(lone);
  expectInvariants(lone, spans);
  EXPECT_EQ(spans.size(), 2u);

  std::u16string repeated;
  for (int i = 0; i < 100000; ++i) repeated += u"IT60";
  expectInvariants(repeated, recognize(repeated));

  std::u16string mixed;
  for (int i = 0; i < 20000; ++i) mixed += u"a@b. 0x1 bc1 ** _ «x» 12/03/1980 R.G. 1/22 ";
  expectInvariants(mixed, recognize(mixed));

  // Code-like candidates on one long line (each once looked for a header
  // above it by reading the whole line again), with lone surrogates between
  // them, after a header row of delimiters, and in one long table row.
  for (const std::u16string& unit : {std::u16string(u"IT60 "), std::u16string(u"IT60 \xD800"),
                                     std::u16string(u"IT09 1088 "), std::u16string(u"IT60;")}) {
    std::u16string line = unit == u"IT60;" ? u"IBAN;IBAN\n" : u"";
    for (int i = 0; i < 60000; ++i) line += unit;
    expectInvariants(line, recognize(line));
  }
  std::u16string row;
  for (int i = 0; i < 6000; ++i) row += u"| IT60 X054 2811 1010 0000 0123 456 ";
  row += u"|";
  expectInvariants(row, recognize(row));

  // Street types, legal forms, long space runs inside addresses and digit
  // runs of every length around postcodes.
  auto repeat = [](std::u16string_view unit, size_t times) {
    std::u16string s;
    for (size_t i = 0; i < times; ++i) s += unit;
    return s;
  };
  std::vector<std::u16string> shapes = {
      repeat(u"Via ", 50000),
      repeat(u"S.r.l. ", 30000),
      repeat(u"Alfa S.r.l. ALFA ", 10000),
      u"Via" + std::u16string(10000, u' ') + u"Roma" + std::u16string(10000, u' ') + u"12" +
          std::u16string(10000, u' ') + u"00187 Roma",
      repeat(u"Via Roma 12 " + std::u16string(2000, u' ') + u"- 14, ", 20),
      repeat(u"nato a Roma Roma Roma Roma ", 10000),
      repeat(u"Luogo di nascita: Roma ", 5000),
      repeat(u"42 Maple Avenue, IL 62704 LS1 4AB ", 3000),
  };
  std::u16string digits = u"Via Roma ";
  for (int n = 1; n <= 400; ++n) digits += std::u16string(static_cast<size_t>(n), u'1') + u" ";
  shapes.push_back(digits);
  shapes.push_back(u"Via Roma 12, " + std::u16string(200000, u'0') + u" Roma");
  for (const std::u16string& text : shapes) expectInvariants(text, recognize(text));
}

TEST(Recognize, HostileTextsForTheNameRulesStaySafe) {
  auto repeat = [](std::u16string_view unit, size_t times) {
    std::u16string s;
    s.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i) s += unit;
    return s;
  };
  std::vector<std::u16string> texts;
  // Capitalised words without end, the same surname, a name repeated on one line.
  std::u16string capitals;
  const char16_t* syllables[] = {u"Ma", u"Ro", u"Bi", u"Ve", u"Lu", u"Ca", u"De", u"Fo", u"Gi", u"An"};
  for (unsigned seed = 7; capitals.size() < 200000;) {
    seed = seed * 1103515245u + 12345u;
    capitals += syllables[(seed >> 16) % 10];
    capitals += syllables[(seed >> 20) % 10];
    capitals += u"ssi ";
  }
  texts.push_back(capitals);
  texts.push_back(repeat(u"Rossi ", 40000));
  texts.push_back(repeat(u"ROSSI\n", 20000));
  texts.push_back(repeat(u"Mario Rossi ", 20000));
  // Only labels, labels with names, titles and greetings.
  texts.push_back(repeat(u"Nome: ", 40000));
  texts.push_back(repeat(u"Conduttore: Mario Rossi | ", 8000));
  texts.push_back(repeat(u"Cognome e nome: ROSSI, Mario ", 8000));
  texts.push_back(repeat(u"Dott. Avv. Sig. ", 12000));
  texts.push_back(repeat(u"Ciao Mario,\nGentile Anna! ", 8000));
  // Lone surrogates and special spaces around names.
  texts.push_back(repeat(u"Mario \xD800Rossi\xDC00 Dott. \xDBFF Bianchi: \xDFFF", 8000));
  texts.push_back(repeat(u"Mario\u00A0Rossi\u2007nato\u202Fa\u3000Roma\u205FAnna\u1680Bianchi\u2000", 8000));
  for (const std::u16string& text : texts) expectInvariants(text, recognize(text));
}

TEST(Recognize, PersonNamesThroughEmphasisQuotesAndSpecialSpaces) {
  EXPECT_EQ(found("Ha firmato Mario **Rossi** oggi."), "PERSONA:Mario **Rossi**:regola");
  EXPECT_EQ(found("Ha firmato **Mario** Rossi oggi."), "PERSONA:**Mario** Rossi:regola");
  EXPECT_EQ(found("Ha firmato **Mario Rossi** oggi."), "PERSONA:Mario Rossi:regola");
  EXPECT_EQ(found("il «Mario Rossi» ha firmato"), "PERSONA:Mario Rossi:regola");
  EXPECT_EQ(found("Il sig. Mario\u00A0Rossi ha firmato."), "PERSONA:Mario\u00A0Rossi:regola");
  // Finance words alone are no name, unless a name label stands before them.
  EXPECT_EQ(found("The Reserve Assets are held."), "");
  EXPECT_EQ(found("Nome: Reserve Assets"), "PERSONA:Reserve Assets:regola");
}
