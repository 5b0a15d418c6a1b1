// Span merges, the overlap tester, canonical value keys and category codes.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/utf.h"
#include "detect/categories.h"
#include "detect/merge.h"
#include "detect/overlap_tester.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

const std::u16string kText = u"Via Mario Rossi 5, CF RSSMRA80C12H501X, tel 06 1234567 e altro testo ancora";

Span sp(const char* type, size_t start, size_t end, SpanSource source = kSourceRule) {
  return makeSpan(type, kText, start, end, source);
}

std::string describe(const SpanList& spans) {
  std::string out;
  for (const Span& s : spans) {
    out += s.type.str() + "[" + std::to_string(s.start) + "," + std::to_string(s.end) + ")" +
           std::string(sourceName(s.source).substr(0, 1)) + " ";
  }
  return out;
}

}  // namespace

TEST(UnionMerge, JoinsOverlapsUnderTheWinner) {
  struct Case {
    const char* name;
    SpanList in;
    const char* expected;
  } cases[] = {
      {"address absorbs a name inside it", {sp("PERSONA", 4, 15), sp("INDIRIZZO", 0, 17)}, "INDIRIZZO[0,17)r "},
      {"name reaching past a tax code becomes one CF span",
       {sp("CF", 22, 38), sp("PERSONA", 30, 45)},
       "CF[22,45)r "},
      {"touching spans stay apart", {sp("PERSONA", 4, 9), sp("PERSONA", 9, 15)}, "PERSONA[4,9)r PERSONA[9,15)r "},
      {"dictionary term over the same range as a name wins",
       {sp("PERSONA", 4, 15), sp("RISERVATO", 4, 15, kSourceDictionary)},
       "RISERVATO[4,15)d "},
      {"equal priority: dictionary wins", {sp("TELEFONO", 44, 54), sp("DATA", 44, 50, kSourceDictionary)},
       "DATA[44,54)d "},
      {"stronger contained span takes the union", {sp("PERSONA", 0, 20), sp("CF", 5, 10)}, "CF[0,20)r "},
      {"weaker contained span is dropped", {sp("CF", 0, 20), sp("PERSONA", 5, 10)}, "CF[0,20)r "},
  };
  for (auto& c : cases) {
    SpanList out = unionMerge(c.in);
    EXPECT_EQ(describe(out), c.expected) << c.name;
    for (const Span& s : out) EXPECT_EQ(s.value, kText.substr(s.start, s.length())) << c.name;
  }
}

TEST(GapFill, AddsOnlyUncoveredStretches) {
  SpanList base = {sp("PERSONA", 4, 15), sp("CF", 22, 38)};
  SpanList out = gapFill(kText, base, {sp("INDIRIZZO", 0, 25)});
  EXPECT_EQ(describe(out), "INDIRIZZO[0,4)r PERSONA[4,15)r INDIRIZZO[15,22)r CF[22,38)r ");
  EXPECT_EQ(out[2].value, kText.substr(15, 7));
  EXPECT_EQ(describe(gapFill(kText, base, {sp("PIVA", 5, 10)})), describe(base));
  EXPECT_EQ(describe(gapFill(kText, {}, {sp("PIVA", 5, 10)})), "PIVA[5,10)r ");
}

TEST(SelectionMerge, KeepsWholeSpansByPrecedence) {
  // Longer wins over stronger; among equal lengths the lower baseline priority;
  // a dictionary span always; RISERVATO is the strongest category here.
  EXPECT_EQ(describe(selectionMerge({sp("CF", 22, 38), sp("PERSONA", 20, 45)})), "PERSONA[20,45)r ");
  EXPECT_EQ(describe(selectionMerge({sp("PERSONA", 4, 15), sp("INDIRIZZO", 4, 15)})), "INDIRIZZO[4,15)r ");
  EXPECT_EQ(describe(selectionMerge({sp("PERSONA", 0, 30), sp("DATA", 4, 6, kSourceDictionary)})), "DATA[4,6)d ");
  EXPECT_EQ(describe(selectionMerge({sp("CF", 4, 15), sp("RISERVATO", 4, 15)})), "RISERVATO[4,15)r ");
  EXPECT_EQ(describe(selectionMerge({sp("TELEFONO", 44, 54), sp("PERSONA", 0, 3), sp("DATA", 50, 56)})),
            "PERSONA[0,3)r TELEFONO[44,54)r ");
}

TEST(OverlapTester, AnswersAgainstManyRanges) {
  OverlapTester t(std::vector<std::pair<size_t, size_t>>{{10, 20}, {0, 5}, {12, 14}, {40, 50}});
  EXPECT_TRUE(t.overlaps(4, 6));
  EXPECT_FALSE(t.overlaps(5, 10));  // touching both neighbours
  EXPECT_TRUE(t.overlaps(19, 25));
  EXPECT_FALSE(t.overlaps(20, 40));
  EXPECT_TRUE(t.overlaps(0, 100));
  EXPECT_FALSE(OverlapTester().overlaps(0, 100));
}

TEST(CanonicalValueKey, PerCategory) {
  struct Case {
    const char* code;
    const char* value;
    const char* key;
  } cases[] = {
      {"CF", " rssmra80c12 h501x ", "RSSMRA80C12H501X"},
      {"IBAN", "it60 x054 2811", "IT60X0542811"},
      {"TARGA", "ab 123 cd", "AB123CD"},
      {"PIVA", "IT 01234567897", "01234567897"},
      {"PIVA", "it01234567897", "01234567897"},
      {"EMAIL", "Mario.Rossi@Example.IT", "mario.rossi@example.it"},
      {"TELEFONO", "+39 06 1234567", "061234567"},
      {"TELEFONO", "0039 333 1234567", "3331234567"},
      {"TELEFONO", "39 12", "3912"},
      {"RG", "1234 / 2021", "1234/2021"},
      {"SOCIETA", "Alfa Beta S.r.l.", "alfabeta"},
      {"SOCIETA", "ALFA & BETA SPA", "alfa&beta"},
      {"PERSONA", "  Maria\u00A0 D\u2019Amico ", "maria d'amico"},
  };
  for (const auto& c : cases) EXPECT_EQ(toUtf8(canonicalValueKey(c.code, u16(c.value))), c.key) << c.code << " " << c.value;
  EXPECT_EQ(priority("RISERVATO", Engine::Main), 8);
  EXPECT_EQ(priority("RISERVATO", Engine::Baseline), 0);
}

TEST(CategoryCode, EqualTextsGiveEqualCodesAcrossThreads) {
  // A user's dictionary category is not one of the known codes: it is stored
  // once, and codes made from it anywhere compare equal to each other only.
  std::string userCategory = "CLIENTE";
  CategoryCode a(userCategory), known("PIVA");
  std::vector<CategoryCode> fromThreads(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < fromThreads.size(); ++i) {
    threads.emplace_back([&, i] { fromThreads[i] = CategoryCode(std::string("CLIENTE")); });
  }
  for (auto& t : threads) t.join();
  userCategory.assign("OVERWRITTEN");  // the code keeps its own copy
  for (const CategoryCode& c : fromThreads) EXPECT_TRUE(c == a);
  EXPECT_EQ(a.view(), "CLIENTE");
  EXPECT_TRUE(known == CategoryCode(std::string("PIVA")));
  EXPECT_FALSE(known == a);
  EXPECT_EQ(priority(a), 9);
  EXPECT_TRUE(CategoryCode().empty());
}
