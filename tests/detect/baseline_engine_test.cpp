// The baseline engine: its selection merge, its person-name rules (names
// before "nato", the quoted-word set, the name scan, the leftward extension,
// coherence), the trim the combined detection applies to its names, and how
// its spans reach the combined result and its identity context.
#include <gtest/gtest.h>

#include "core/utf.h"
#include "detect/engines/baseline_engine.h"
#include "detect/persons/baseline_leftward_extension.h"
#include "detect/persons/baseline_name_scan.h"
#include "detect/persons/baseline_person_coherence.h"
#include "detect/persons/baseline_person_trim.h"
#include "detect/persons/baseline_words.h"
#include "detect/persons/quoted_words.h"
#include "detect/pipeline/combined_detection.h"
#include "detect/recognize.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

struct Case {
  const char* text;
  const char* expected;
};

// "TYPE:value", with " (coerenza)" or " (dizionario)" for those sources.
std::string show(const SpanList& spans, std::initializer_list<const char*> types = {}) {
  std::string out;
  for (const Span& s : spans) {
    bool wanted = types.size() == 0;
    for (const char* t : types) wanted = wanted || s.type == t;
    if (!wanted) continue;
    out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value);
    if (s.source == kSourceCoherence) out += " (coerenza)";
    if (s.source == kSourceDictionary) out += " (dizionario)";
  }
  return out;
}

std::string baselinePersons(const char* text, const RecognitionOptions& options = {}) {
  return show(baselineEngine(u16(text), options), {"PERSONA"});
}

std::string scanned(const std::u16string& text) {
  BaselineWords words(quotedWords(text));
  SpanList spans;
  baselinePersonNameScan(text, words, spans);
  return show(spans);
}

// A span over the first occurrence of `value` in `text`.
Span spanOf(const std::u16string& text, const char* value, CategoryCode type = "PERSONA",
            SpanSource source = kSourceRule) {
  const std::u16string v = u16(value);
  const size_t at = text.find(v);
  EXPECT_NE(at, std::u16string::npos) << value;
  return makeSpan(type, text, at, at + v.size(), source);
}

}  // namespace

TEST(BaselineEngine, OverlapsKeepTheLongerSpanWhole) {
  // The address is longer than the name inside it: the name goes entirely.
  EXPECT_EQ(show(baselineEngine(u"residente in Via Mario Rossi 12, 20121 Milano (MI)", {})),
            "INDIRIZZO:Via Mario Rossi 12, 20121 Milano (MI)");
  // A dictionary term wins even over a longer span, and what overlaps it goes.
  RecognitionOptions dictionary;
  dictionary.dictionary = {{u"Rossi", "RISERVATO"}};
  EXPECT_EQ(show(baselineEngine(u"Ha firmato Mario Rossi ieri.", dictionary)), "RISERVATO:Rossi (dizionario)");
  // Supplied spans are taken as they are.
  RecognitionOptions ner;
  const std::u16string text = u"Il paziente Zeta arriva.";
  ner.nerSpans = {makeSpan("PERSONA", text, 12, 16, kSourceNer)};
  EXPECT_EQ(show(baselineEngine(text, ner)), "PERSONA:Zeta");
}

TEST(BaselineEngine, DisabledCategoriesGoWhateverTheirSource) {
  RecognitionOptions options;
  options.dictionary = {{u"Anna Verdi", "PERSONA"}};
  options.disabled = {"PERSONA"};
  EXPECT_EQ(show(baselineEngine(u"Mario Rossi e Anna Verdi, tel. 06 1234567", options)), "TELEFONO:06 1234567");
}

TEST(BaselineEngine, NamesBeforeBirth) {
  const Case cases[] = {
      {"Mario Rossi, nato a Roma", "PERSONA:Mario Rossi"},
      {"la sig.ra Anna Maria Verdi è nata a Pisa", "PERSONA:Anna Maria Verdi"},
      {"John Smith was born in Leeds", "PERSONA:John Smith"},
      {"Bianchi nato a Roma", ""},                        // one word is not enough
      {"Carlo Rossi Bianchi Verdi nati a Roma", "PERSONA:Rossi Bianchi Verdi"},  // at most three words
      {"Mario Rossi natoa Roma", ""},                     // "nato" must end there
      {"Anna Donato nata a Roma", "PERSONA:Anna Donato"},
      {"Mario Rossi nato a Bari e Anna Verdi, nata a Pisa", "PERSONA:Mario Rossi | PERSONA:Anna Verdi"},
      {"Anna Verdi\nnata a Pisa", ""},
  };
  for (const Case& c : cases) {
    SpanList spans;
    baselineNamesBeforeBirth(u16(c.text), spans);
    EXPECT_EQ(show(spans), c.expected) << c.text;
  }
}

TEST(BaselineEngine, QuotedWordsAreNeverNames) {
  // "Bellavista" stands in quotes, so it is no name anywhere in the text, and
  // "Marco" alone is only a given name.
  EXPECT_EQ(baselinePersons("Il progetto «Bellavista» piace a Marco Bellavista."), "");
  EXPECT_EQ(baselinePersons("Il progetto Bellavista piace a Marco Bellavista."),
            "PERSONA:Bellavista (coerenza) | PERSONA:Marco Bellavista");
  // The set belongs to one run: a later text without the quotes is read afresh.
  EXPECT_EQ(baselinePersons("Ecco «Bellavista»."), "");
  EXPECT_EQ(baselinePersons("Lo ha detto Marco Bellavista."), "PERSONA:Marco Bellavista");
}

TEST(BaselineEngine, NameScanAcceptsByShapeAndContext) {
  const Case cases[] = {
      // By their words.
      {"Ha firmato Mario Rossi ieri.", "PERSONA:Mario Rossi"},
      {"Erano presenti Anna Maria ieri.", "PERSONA:Anna Maria"},            // two given names
      {"ROSSI Mario ha firmato.", "PERSONA:ROSSI Mario"},
      {"BIANCHI Verdi ha firmato.", "PERSONA:BIANCHI Verdi"},               // surname first in capitals
      {"Firmano MARIO BIANCHI oggi.", "PERSONA:MARIO BIANCHI"},             // capitals with a given name
      {"Firmano ACME SERVIZI oggi.", ""},
      {"Maria De Luca firma.", "PERSONA:Maria De Luca"},
      {"ROSSI\nMARIO", "PERSONA:ROSSI\nMARIO"},                             // across a line in capitals
      {"ROSSI\nMarco", ""},
      {"Mario Rossi Bianchi Verdi Neri Gialli ha firmato.", "PERSONA:Mario Rossi Bianchi Verdi Neri"},
      // By their context.
      {"Mario ha firmato.", ""},
      {"Il Sig. Mario ha firmato.", "PERSONA:Mario"},
      {"Il Dott. Bianchi ha firmato.", "PERSONA:Bianchi"},
      {"Lo ha detto l'Avv. Lo ieri.", "PERSONA:Lo"},                        // a particle alone after a title
      {"e Bianchi Verdi, C.F. XYZ", "PERSONA:Bianchi Verdi"},
      {"e Bianchi Verdi (06 1234567)", "PERSONA:Bianchi Verdi"},
      {"| Bianchi Verdi | RSSMRA80A01H501U |", "PERSONA:Bianchi Verdi"},
      {"| Bianchi Verdi | Roma |", ""},
      {"scrive Bianchi Verdi <bv@example.it>", "PERSONA:Bianchi Verdi"},
      {"- Bianchi Verdi (presidente)", "PERSONA:Bianchi Verdi"},
      {"Distinti saluti\nBianchi Verdi", "PERSONA:Bianchi Verdi"},
      {"Firma: Bianchi Verdi", "PERSONA:Bianchi Verdi"},
      {"Firma, luogo: Bianchi Verdi", ""},                                  // a place line is no signature
      {"nei confronti di Bianchi Verdi si procede", "PERSONA:Bianchi Verdi"},
      {"ha incontrato Rossi Della ieri", "PERSONA:Rossi Della"},            // ends on a particle
      {"Bianchi Verdi ha incontrato Rossi.", ""},
      // Vetoes.
      {"la causa di Rossi Bianchi", ""},                                    // opens on a particle, no given name
      {"Il Dott. di Rossi ha firmato.", "PERSONA:di Rossi"},
      {"la Mario Rossi Srl vende", ""},                                     // a company form follows
      {"visita Santa Maria oggi", ""},                                      // a place
      {"è nato a Marco Polo ieri", ""},
      {"il Giudice di Pace ha deciso", ""},
      {"il Dott. di Pace ha deciso", ""},
      {"Rossi / Bianchi", ""},
      {"Causa – Rossi / Bianchi – udienza", "PERSONA:Rossi | PERSONA:Bianchi"},
  };
  for (const Case& c : cases) EXPECT_EQ(scanned(u16(c.text)), c.expected) << c.text;
}

TEST(BaselineEngine, LeftwardExtensionTakesTheWordBefore) {
  struct Extension {
    const char* text;
    const char* span;
    const char* expected;
  };
  const Extension cases[] = {
      {"visto Verdi Rossi ieri", "Rossi", "PERSONA:Verdi Rossi"},
      {"visto M. Rossi ieri", "Rossi", "PERSONA:M. Rossi"},
      {"visto Verdi MARIO", "MARIO", "PERSONA:Verdi MARIO"},                 // a given name in capitals counts as none
      {"visto ROSSI MARIO", "MARIO", "PERSONA:MARIO"},                       // the word before must have lower case
      {"visto Verdi Anna Rossi", "Anna Rossi", "PERSONA:Anna Rossi"},         // a given name of its own
      {"visto Avvocato Rossi", "Rossi", "PERSONA:Rossi"},                     // a title as a whole
      {"visto De Rossi", "Rossi", "PERSONA:Rossi"},                           // a particle
      {"visto Via Rossi", "Rossi", "PERSONA:Rossi"},                          // an ordinary word
      {"visto Verdi  Rossi", "Rossi", "PERSONA:Rossi"},                       // two spaces
      {"visto x.Verdi Rossi", "Rossi", "PERSONA:Rossi"},                      // after a full stop
      {"Verdi Rossi", "Rossi", "PERSONA:Verdi Rossi"},                        // at the start of the text
  };
  for (const Extension& c : cases) {
    const std::u16string text = u16(c.text);
    BaselineWords words(quotedWords(text));
    EXPECT_EQ(show(baselineLeftwardExtension(text, {spanOf(text, c.span)}, words)), c.expected) << c.text;
  }
}

TEST(BaselineEngine, CoherenceMarksTheSurnameEverywhere) {
  const Case cases[] = {
      {"Mario Rossi ha firmato. Poi ROSSI e Rossi hanno pagato; Rossini no.",
       "PERSONA:Mario Rossi | PERSONA:ROSSI (coerenza) | PERSONA:Rossi (coerenza)"},
      // The surname after a particle includes the given name that follows it.
      {"Maria De Luca firma; poi DE LUCA paga e Luca resta.",
       "PERSONA:Maria De Luca | PERSONA:DE LUCA (coerenza)"},
      // Two surname words: the last one alone is a key too.
      {"Mario Rossi Verdi firma; poi Verdi paga.", "PERSONA:Mario Rossi Verdi | PERSONA:Verdi (coerenza)"},
      // Given names only: the last is the surname.
      {"Erano presenti Anna Maria ieri; Maria no.", "PERSONA:Anna Maria | PERSONA:Maria (coerenza)"},
  };
  for (const Case& c : cases) EXPECT_EQ(baselinePersons(c.text), c.expected) << c.text;
  // The writings: as found, in capitals, each word capitalised.
  const std::u16string text = u"Carlo DELLA VALLE firma. Della Valle paga, della valle no, DELLA VALLE sì.";
  BaselineWords words(quotedWords(text));
  EXPECT_EQ(show(baselinePersonCoherence(text, {spanOf(text, "Carlo DELLA VALLE")}, words)),
            "PERSONA:DELLA VALLE (coerenza) | PERSONA:Della Valle (coerenza) | PERSONA:DELLA VALLE (coerenza)");
}

TEST(BaselineEngine, CompanyCoherenceFindsLaterMentions) {
  EXPECT_EQ(show(baselineEngine(u"La Alfa Beta S.r.l. vende; poi ALFA BETA compra.", {}), {"SOCIETA"}),
            "SOCIETA:Alfa Beta S.r.l. | SOCIETA:ALFA BETA (coerenza)");
}

TEST(BaselinePersonTrim, CutsAWordThatOnlyOpensTheSentence) {
  struct Trim {
    const char* text;
    const char* span;
    SpanSource source;
    const char* expected;
  };
  const Trim cases[] = {
      {"Oggi Mario Rossi ha firmato.", "Oggi Mario Rossi", kSourceRule, "PERSONA:Mario Rossi"},
      {"Quindi\tMario Rossi paga.", "Quindi\tMario Rossi", kSourceCoherence, "PERSONA:Mario Rossi (coerenza)"},
      // An ordinary word opening a sentence, when the name recurs.
      {"Attenzione Mario Rossi deve firmare. Poi Mario Rossi paga.", "Attenzione Mario Rossi", kSourceRule,
       "PERSONA:Mario Rossi"},
      {"Attenzione Mario Rossi deve firmare.", "Attenzione Mario Rossi", kSourceRule,
       "PERSONA:Attenzione Mario Rossi"},
      {"vedi Attenzione Mario Rossi. Poi Mario Rossi paga.", "Attenzione Mario Rossi", kSourceRule,
       "PERSONA:Attenzione Mario Rossi"},                                    // not at a sentence start
      // A given name first is never cut; nor are the user's spans.
      {"Oggi Luca Mario Rossi firma.", "Luca Mario Rossi", kSourceRule, "PERSONA:Luca Mario Rossi"},
      {"Oggi Mario Rossi ha firmato.", "Oggi Mario Rossi", kSourceDictionary, "PERSONA:Oggi Mario Rossi (dizionario)"},
      {"Oggi Mario Rossi ha firmato.", "Oggi Mario Rossi", kSourceNer, "PERSONA:Oggi Mario Rossi"},
      // Only before a capital, and only person names (below).
      {"oggi mario", "oggi mario", kSourceRule, "PERSONA:oggi mario"},
  };
  for (const Trim& c : cases) {
    const std::u16string text = u16(c.text);
    EXPECT_EQ(show(trimBaselinePersons(text, {spanOf(text, c.span, "PERSONA", c.source)})), c.expected) << c.text;
  }
  const std::u16string text = u"Oggi Mario Rossi ha firmato.";
  EXPECT_EQ(show(trimBaselinePersons(text, {spanOf(text, "Oggi Mario Rossi", "SOCIETA")})),
            "SOCIETA:Oggi Mario Rossi");
}

TEST(CombinedDetection, BaselineSpansFillGapsAndTravelInTheContext) {
  // The identity context keeps the baseline spans, person names trimmed.
  const std::u16string text = u"Oggi Mario Rossi ha firmato il contratto.";
  const SpanList spans = recognize(text);
  ASSERT_FALSE(spans.empty());
  ASSERT_TRUE(spans[0].context);
  EXPECT_EQ(show(spans[0].context->old), "PERSONA:Mario Rossi");
  // Recomputed for a text without a context, they are trimmed the same way.
  EXPECT_EQ(show(baselineSpansOfResult(text, {}, {})), "PERSONA:Mario Rossi");
  EXPECT_EQ(show(baselineSpansOfResult(text, spans, {})), "PERSONA:Mario Rossi");
}

// Texts on which a rule that rereads the text per name, per capital or per
// candidate would take minutes: each must come back at once, with sound spans.
TEST(BaselineEngine, HostileTextsStaySafe) {
  auto repeat = [](std::u16string_view unit, size_t times) {
    std::u16string s;
    for (size_t i = 0; i < times; ++i) s += unit;
    return s;
  };
  std::vector<std::u16string> texts;
  // Twenty thousand distinct companies, each mentioned again.
  std::u16string companies;
  for (unsigned i = 0; i < 20000; ++i) {
    std::u16string name = u"Z";
    for (unsigned k = i, j = 0; j < 5; ++j, k /= 26) name += static_cast<char16_t>(u'a' + k % 26);
    companies += u"Ditta " + name + u" S.r.l. e " + name + u" Srl. ";
  }
  texts.push_back(companies);
  // One name of thirty thousand hyphenated parts, found and looked for again;
  // the same word as a German street.
  const std::u16string parts = repeat(u"Ab-", 30000);
  texts.push_back(u"Mario " + parts + u"Ab ha firmato. " + parts + u"Ab paga.");
  texts.push_back(parts + u"straße 5 und " + parts + u"weg 7");
  // Birth words, place openings, particles and slash pairs without end.
  texts.push_back(repeat(u"Mario Rossi nato ", 30000));
  texts.push_back(u"M" + std::u16string(300000, u'a') + u" Rossi nato");
  texts.push_back(u"Mario Rossi" + std::u16string(300000, u' ') + u"nato");
  texts.push_back(repeat(u"Santa Maria ", 40000));
  texts.push_back(repeat(u"di Rossi ", 50000));
  texts.push_back(repeat(u"– Rossi / Bianchi – ", 20000));
  texts.push_back(repeat(u"Luogo e data: Roma, ", 25000));
  for (const std::u16string& text : texts) {
    for (const SpanList& spans : {baselineEngine(text, {}), recognize(text)}) {
      for (size_t i = 0; i < spans.size(); ++i) {
        ASSERT_LT(spans[i].start, spans[i].end);
        ASSERT_LE(spans[i].end, text.size());
        ASSERT_EQ(spans[i].value, text.substr(spans[i].start, spans[i].length()));
        if (i > 0) {
          ASSERT_LE(spans[i - 1].end, spans[i].start);
        }
      }
    }
  }
}
