// Occurrences of a term: case, accents and apostrophes ignored, white-space
// runs stretched, whole words only, offsets of the original text.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/utf.h"
#include "detect/dictionary/find_occurrences.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// Texts are UTF-8 here and converted before the search. A hex escape in a literal takes in all hex
// digits that follow it, so a new case must not put a letter from a to f or a digit directly after
// one.
struct Case {
  const char* name;
  const char* text;
  const char* term;
  std::vector<std::string> found;  // the values, in order
};

// Returns the text as it stands in the document, with its own case, accents and spacing, not the
// normalised form that was compared.
std::vector<std::string> values(const SpanList& spans) {
  std::vector<std::string> out;
  for (const Span& s : spans) out.push_back(toUtf8(s.value));
  return out;
}

}  // namespace

TEST(FindOccurrences, MatchesTheWayTheUserReadsTheText) {
  // A hyphen or an apostrophe joins words here, so "Rossi-Bianchi e Rossi" holds "Rossi" once. The
  // dictionary scan is different and accepts "Rossi" in "Rossi-Bianchi". Brackets do not join:
  // "a+b" is found inside "(a+b)*".
  const std::vector<Case> cases = {
      {"case and accents", "Perù, PERÙ e peru.", "peru", {"Perù", "PERÙ", "peru"}},
      {"decomposed accents", "Citta\xcc\x80 di Castello", "città", {"Citta\xcc\x80"}},
      {"curly apostrophe", "l’Aquila e l'aquila", "L'Aquila", {"l’Aquila", "l'aquila"}},
      {"white-space runs stretch", "Mario\n  Rossi e Mario Rossi", "Mario Rossi", {"Mario\n  Rossi", "Mario Rossi"}},
      {"no-break space", "Mario\xc2\xa0Rossi", "mario rossi", {"Mario\xc2\xa0Rossi"}},
      {"hyphen joins words", "Rossi-Bianchi e Rossi", "Rossi", {"Rossi"}},
      {"apostrophe joins words", "dell'Orto Orto", "Orto", {"Orto"}},
      {"letters and digits join", "Rossini R0ssi Rossi2 Rossi", "rossi", {"Rossi"}},
      {"not overlapping", "aa aa", "aa", {"aa", "aa"}},
      {"regex characters are plain", "costo (a+b)* e ab", "a+b", {"a+b"}},
      {"trimmed term", "la ditta Acme.", "  Acme \n", {"Acme"}},
      {"blank term", "testo", " \t", {}},
      {"absent", "testo", "Verdi", {}},
  };
  for (const Case& c : cases) {
    const std::u16string text = fromUtf8(c.text);
    const SpanList spans = findOccurrences(text, fromUtf8(c.term), "PERSONA");
    EXPECT_EQ(values(spans), c.found) << c.name;
    for (const Span& s : spans) {
      // Cutting the original text at the reported offsets must give the value back, which fails if
      // offsets of the normalised text leak out.
      EXPECT_EQ(s.value, text.substr(s.start, s.end - s.start)) << c.name;
      EXPECT_EQ(s.type, "PERSONA") << c.name;
      EXPECT_EQ(s.source, kSourceDictionary) << c.name;
    }
  }
}

TEST(FindOccurrences, OffsetsPointIntoTheOriginalWhenNormalisingChangesLengths) {
  // "İ" lower-cases to two units and "é" written decomposed takes two: the
  // offsets must still be those of the original text.
  const std::u16string text = u"İstanbul, Jose\u0301 e JOSÉ";
  const SpanList spans = findOccurrences(text, u"josé", "RISERVATO");
  ASSERT_EQ(spans.size(), 2u);
  // "İstanbul," takes units 0 to 8 and the space unit 9, so the name starts at 10. Its five units,
  // the combining accent included, end at 15.
  EXPECT_EQ(spans[0].start, 10u);
  EXPECT_EQ(spans[0].end, 15u);
  EXPECT_EQ(spans[1].value, u"JOSÉ");
}

TEST(FindOccurrences, LoneSurrogatesNeverBreakTheSearch) {
  std::u16string text = u"a ";
  text += char16_t(0xD800);
  text += u" Rossi ";
  text += char16_t(0xDC00);
  EXPECT_EQ(findOccurrences(text, u"rossi", "PERSONA").size(), 1u);
}

TEST(NormaliseForMatch, IsTheReviewsComparisonKey) {
  // The key is lower case, has no accents and uses the straight apostrophe, so a curly one in the
  // text equals a typed one.
  EXPECT_EQ(normaliseForMatch(u"Dell’ÀNGELO"), u"dell'angelo");
  EXPECT_EQ(normaliseForMatch(u"Jose\u0301"), normaliseForMatch(u"JOSÉ"));
}

TEST(FindOccurrences, ManyTermsAtOnceFindWhatSeparateSearchesFind) {
  const std::u16string text =
      u"Mario Rossi e MARIO  ROSSI; Rossi-Bianchi, A Rossi, l’Aquila, aa aaa aa, Perù e perù. Rossi";
  // The list mixes terms that overlap in the text, such as "Mario Rossi" and "Rossi", with two
  // that find nothing: a blank one and one that is absent.
  const std::vector<std::pair<std::u16string, std::string>> terms = {
      {u"Mario Rossi", "PERSONA"}, {u"Rossi", "PERSONA"}, {u"a rossi", "RISERVATO"},
      {u"L'Aquila", "LUOGO"},      {u"aa", "RISERVATO"},  {u"Peru", "LUOGO"},
      {u" ", "RISERVATO"},         {u"x", "RISERVATO"}};
  // One normalised text serves both the separate searches and the joint one, so only the way of
  // searching differs.
  const NormalisedText normalised(text);
  std::vector<NormalisedText::Term> all;
  SpanList separate;
  for (const auto& [term, type] : terms) {
    all.push_back({term, type});
    SpanList found = normalised.findOccurrences(term, type);
    separate.insert(separate.end(), found.begin(), found.end());
  }
  // The separate results are grouped by term, while findEach gives them by position. The stable
  // sort keeps the order of the term list for equal starts. Nested matches stay in: "Rossi" is
  // expected inside "Mario Rossi" too.
  std::stable_sort(separate.begin(), separate.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  const SpanList together = normalised.findEach(all);
  // Stops the test on different sizes, since the loop indexes both lists with the same number.
  ASSERT_EQ(together.size(), separate.size());
  for (size_t i = 0; i < together.size(); ++i) {
    EXPECT_EQ(together[i].start, separate[i].start) << i;
    EXPECT_EQ(together[i].end, separate[i].end) << i;
    EXPECT_EQ(together[i].type, separate[i].type) << i;
  }
}
