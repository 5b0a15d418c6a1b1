// Subjects: their kind, the written forms looked for, and the proposals a
// document gives (variants, occurrences, ambiguity across subjects and with
// the people detection found).
#include <gtest/gtest.h>

#include <chrono>

#include "core/utf.h"
#include "detect/dictionary/subjects.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

std::vector<std::string> utf8(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(toUtf8(t));
  return out;
}

// "value×count" for each variant, with "?" after an ambiguous one.
std::vector<std::string> variants(const SubjectProposal& p) {
  std::vector<std::string> out;
  for (const VariantProposal& v : p.variants) {
    // The letter x separates value and count, so "Rossi Mariox1" reads as "Rossi Mario", found
    // once.
    out.push_back(toUtf8(v.value) + "x" + std::to_string(v.spans.size()) + (v.ambiguous ? "?" : ""));
  }
  return out;
}

// Builds a person as detection would report it, at the first place where the value occurs. The
// value must be in the text, because the result of the search is used unchecked as the start.
Span person(std::u16string_view text, std::u16string_view value) {
  const size_t start = text.find(value);
  return makeSpan("PERSONA", text, start, start + value.size());
}

}  // namespace

TEST(SubjectType, CompaniesCarryALegalForm) {
  // Case and dots make no difference to a legal form, and it may stand before other words, as in
  // "Beta s.a.s. di Rossi". It must be a whole word: "Srlanti" and "Incas" only begin like one and
  // stay persons.
  const std::vector<std::pair<const char16_t*, const char*>> cases = {
      {u"Bertolini S.r.l.", "SOCIETA"}, {u"Alfa SpA", "SOCIETA"},  {u"Beta s.a.s. di Rossi", "SOCIETA"},
      {u"Gamma SNC", "SOCIETA"},        {u"Delta Ltd", "SOCIETA"}, {u"Omega Inc.", "SOCIETA"},
      {u"Acme LLC", "SOCIETA"},         {u"Müller GmbH", "SOCIETA"}, {u"Mario Rossi", "PERSONA"},
      {u"Carlo Srlanti", "PERSONA"},    {u"Incas Verdi", "PERSONA"},
  };
  for (const auto& [line, type] : cases) EXPECT_EQ(subjectType(line), type) << toUtf8(line);
}

TEST(SubjectForms, WriteEachWayAPersonOrCompanyIsNamed) {
  struct Case {
    const char* name;
    const char16_t* line;
    std::vector<std::string> forms;
  };
  // Forms are compared in order, the typed line first. A person with both names gets the two word
  // orders, the comma form, two forms with an initial, the surname alone, the surname with its
  // other gender ending, and the "'s" form. Endings go from "i" or "y" to "a" and from "a" to "y",
  // so "Martin" has no such form and gives seven instead of eight. A form equal to the typed line
  // is not repeated.
  const std::vector<Case> cases = {
      {"given name first",
       u"Mario Rossi",
       {"Mario Rossi", "Rossi Mario", "Rossi, Mario", "M. Rossi", "Rossi M.", "Rossi", "Mario Rossa", "Mario Rossi's"}},
      {"surname first is read as such",
       u"Rossi Mario",
       {"Rossi Mario", "Mario Rossi", "Rossi, Mario", "M. Rossi", "Rossi M.", "Rossi", "Mario Rossa", "Mario Rossi's"}},
      {"comma form",
       u"Bianchi, Anna",
       {"Bianchi, Anna", "Anna Bianchi", "Bianchi Anna", "A. Bianchi", "Bianchi A.", "Bianchi", "Anna Biancha",
        "Anna Bianchi's"}},
      {"masculine surname gets the feminine form",
       u"Piotr Kowalski",
       {"Piotr Kowalski", "Kowalski Piotr", "Kowalski, Piotr", "P. Kowalski", "Kowalski P.", "Kowalski",
        "Piotr Kowalska", "Piotr Kowalski's"}},
      {"feminine surname gets the masculine form",
       u"Jana Novotna",
       {"Jana Novotna", "Novotna Jana", "Novotna, Jana", "J. Novotna", "Novotna J.", "Novotna", "Jana Novotny",
        "Jana Novotna's"}},
      {"upper-case Y",
       u"Jan NOVOTNY",
       {"Jan NOVOTNY", "NOVOTNY Jan", "NOVOTNY, Jan", "J. NOVOTNY", "NOVOTNY J.", "NOVOTNY", "Jan NOVOTNa",
        "Jan NOVOTNY's"}},
      {"particle surname", u"Maria De Luca",
       {"Maria De Luca", "De Luca Maria", "De Luca, Maria", "M. De Luca", "De Luca M.", "De Luca", "Maria De Lucy",
        "Maria De Luca's"}},
      {"particle surname written first", u"De Luca Maria",
       {"De Luca Maria", "Maria De Luca", "De Luca, Maria", "M. De Luca", "De Luca M.", "De Luca", "Maria De Lucy",
        "Maria De Luca's"}},
      {"accented initial", u"Élodie Martin",
       {"Élodie Martin", "Martin Élodie", "Martin, Élodie", "É. Martin", "Martin É.", "Martin", "Élodie Martin's"}},
      {"one word only", u"Rossi", {"Rossi"}},
      {"a given name alone", u"Mario", {"Mario"}},
      {"company without its legal form", u"Bertolini S.r.l.", {"Bertolini S.r.l.", "Bertolini"}},
      {"company form undotted", u"Alfa Costruzioni srl", {"Alfa Costruzioni srl", "Alfa Costruzioni"}},
      {"legal form not at the end", u"Beta S.p.A. Italia", {"Beta S.p.A. Italia"}},
      {"legal form alone", u"S.r.l.", {"S.r.l."}},
  };
  for (const Case& c : cases) {
    // The type comes from subjectType, so a company line must first be recognised as one. Its
    // short form exists only when the legal form ends the line and something is left before it:
    // "S.r.l." alone gives just itself.
    EXPECT_EQ(utf8(subjectForms(c.line, subjectType(c.line))), c.forms) << c.name;
  }
}

TEST(ProposeSubjects, GroupsOccurrencesIntoVariants) {
  const std::u16string text =
      u"Il sig. Rossi Mario e la signora Bianchi. Poi Mario Rossi firma; M. Rossi paga. ROSSI, MARIO conferma. "
      u"Rossi-Bianchi non conta. Bertolini S.r.l. e Bertolini sono la stessa.";
  // The second "Rossi Mario" differs only by the spaces around it, which are trimmed before lines
  // are compared, and the empty line makes no subject.
  const auto proposals = proposeSubjects(text, u"Rossi Mario\n\nBertolini S.r.l.\n  Rossi Mario  \n", {});
  ASSERT_EQ(proposals.size(), 2u);  // the repeated line counts once
  EXPECT_EQ(toUtf8(proposals[0].term), "Rossi Mario");
  EXPECT_EQ(proposals[0].type, "PERSONA");
  // Variants follow their first occurrence in the text, not the order of the forms: "M. Rossi"
  // precedes "ROSSI, MARIO" although the comma form is generated earlier. There is no bare
  // "Rossi", because each one belongs to a longer form or to "Rossi-Bianchi".
  EXPECT_EQ(variants(proposals[0]),
            (std::vector<std::string>{"Rossi Mariox1", "Mario Rossix1", "M. Rossix1", "ROSSI, MARIOx1"}));
  // Adds up the spans of all variants, here four with one each.
  EXPECT_EQ(proposals[0].occurrences(), 4u);
  EXPECT_EQ(proposals[1].type, "SOCIETA");
  // The name inside "Bertolini S.r.l." counts for the full form only, so the short form has just
  // the one standing alone.
  EXPECT_EQ(variants(proposals[1]), (std::vector<std::string>{"Bertolini S.r.l.x1", "Bertolinix1"}));
  for (const Span& span : proposals[1].variants[0].spans) {
    EXPECT_EQ(span.type, "SOCIETA");
    EXPECT_EQ(span.source, kSourceDictionary);
    EXPECT_EQ(span.value, text.substr(span.start, span.end - span.start));
  }
}

TEST(ProposeSubjects, ASharedSurnameIsAmbiguousAndBelongsToTheLongerName) {
  const std::u16string text = u"Mario Rossi e Anna Rossi sono soci. Rossi ha firmato.";
  // No detected people are passed, so the ambiguity can come only from the two subjects sharing a
  // surname.
  const auto proposals = proposeSubjects(text, u"Mario Rossi\nAnna Rossi", {});
  ASSERT_EQ(proposals.size(), 2u);
  // The "Rossi" inside each full name counts only for its own subject; the
  // one standing alone is proposed under both and ambiguous in both.
  EXPECT_EQ(variants(proposals[0]), (std::vector<std::string>{"Mario Rossix1", "Rossix1?"}));
  EXPECT_EQ(variants(proposals[1]), (std::vector<std::string>{"Anna Rossix1", "Rossix1?"}));
}

TEST(ProposeSubjects, AnInitialOrBareSurnameIsAmbiguousWhenDetectionFoundAnotherPerson) {
  const std::u16string text = u"Mario Rossi e Marco Rossi. M. Rossi firma, Rossi paga.";
  // "Rossi" is also found inside "Marco Rossi": no other subject claims it.
  const auto alone = proposeSubjects(text, u"Mario Rossi", {});
  // "Rossi" counts twice, once in "Marco Rossi" and once before "paga", and it comes second
  // because the first of them precedes "M. Rossi".
  EXPECT_EQ(variants(alone[0]), (std::vector<std::string>{"Mario Rossix1", "Rossix2", "M. Rossix1"}));

  // Marco Rossi shares both surname and initial with the subject, so "Rossi" and "M. Rossi" could
  // mean either man. The full name cannot, and stays unmarked. The evidence changes only the
  // marks, not the counts.
  const auto withEvidence = proposeSubjects(text, u"Mario Rossi", {person(text, u"Marco Rossi")});
  EXPECT_EQ(variants(withEvidence[0]), (std::vector<std::string>{"Mario Rossix1", "Rossix2?", "M. Rossix1?"}));

  // The subject itself, an initial or a different surname found by detection
  // is no other person.
  const SpanList notOthers = {person(text, u"Mario Rossi"), person(text, u"M. Rossi")};
  EXPECT_EQ(variants(proposeSubjects(text, u"Mario Rossi", notOthers)[0]),
            (std::vector<std::string>{"Mario Rossix1", "Rossix2", "M. Rossix1"}));
  // The other person is appended at the end, so the earlier occurrences are unchanged and the
  // expected variants stay the same. He shares the given name and the initial but not the surname,
  // which is not enough for ambiguity.
  const std::u16string other = text + u" Marco Bianchi.";
  EXPECT_EQ(variants(proposeSubjects(other, u"Mario Rossi", {person(other, u"Marco Bianchi")})[0]),
            (std::vector<std::string>{"Mario Rossix1", "Rossix2", "M. Rossix1"}));
}

TEST(ProposeSubjects, NothingToProposeGivesSubjectsWithoutVariants) {
  const auto proposals = proposeSubjects(u"Un testo senza nomi.", u"Mario Rossi\nAlfa S.p.A.", {});
  // Each listed subject yields a proposal even when the text never names it, so an empty result
  // means that the list itself had no subjects. The last check, with an empty text, relies on this
  // when it takes the first element.
  ASSERT_EQ(proposals.size(), 2u);
  EXPECT_TRUE(proposals[0].variants.empty());
  EXPECT_EQ(proposals[1].occurrences(), 0u);
  EXPECT_TRUE(proposeSubjects(u"Mario Rossi", u" \n\t\n", {}).empty());
  EXPECT_TRUE(proposeSubjects(u"", u"Mario Rossi", {})[0].variants.empty());
}

TEST(ProposeSubjects, TenThousandSubjectsAreProposedQuickly) {
  std::u16string list;
  std::u16string text;
  for (int i = 0; i < 10000; ++i) {
    // The number makes every surname different, so no line is dropped as a repeat and all 10000
    // subjects remain.
    const std::u16string surname = u"Cognome" + fromUtf8(std::to_string(i)) + u"x";
    list += u"Mario " + surname + u"\n";
    // Subjects 0, 100, 200 and so on up to 9900 are named in the text, which gives the 100
    // expected with variants below.
    if (i % 100 == 0) text += u"Il sig. Mario " + surname + u" firma. ";
  }
  // "Rossi" is not in the list, and the given name "Mario", which all subjects share, is no form
  // by itself, so this sentence must add no variant.
  text += u"Rossi Mario e basta.";
  // A steady clock cannot jump when the system time is set, and only the call itself is measured,
  // not the building of the list and the text.
  const auto start = std::chrono::steady_clock::now();
  const auto proposals = proposeSubjects(text, list, {});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(proposals.size(), 10000u);
  size_t withVariants = 0;
  for (const auto& p : proposals) withVariants += p.variants.empty() ? 0 : 1;
  EXPECT_EQ(withVariants, 100u);
  EXPECT_LT(seconds, 10.0);  // generous: a guard against a search per form, not a timing test
}
