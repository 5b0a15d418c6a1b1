/*
 * Checks how a long text is cut down to the paragraphs that help answer a question, within a token
 * budget. The tests build a text from filler paragraphs, plant one or more that share words with
 * the question at known positions, and compare the kept paragraph numbers with those positions.
 * Budgets are often summed from the token counts of the very paragraphs expected, so that one
 * paragraph more would not fit.
 */
#include "reduce/question_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {
namespace {

// Puts one blank line between paragraphs and none at the ends, so that an index into the vector is
// also the paragraph number reported in kept and excluded.
std::u16string joinParagraphs(const std::vector<std::string>& paragraphs) {
  std::u16string out;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) out += u"\n\n";
    out += u16(paragraphs[i]);
  }
  return out;
}

// A filler paragraph about nothing the tests ask for, different for each n;
// its parentheses keep it from reading as a heading.
std::string filler(int n) {
  static const char* const words[] = {"ombrello", "finestra", "giardino", "montagna", "bicicletta", "lanterna",
                                      "pianoforte", "orologio", "quaderno", "tappeto", "scrivania", "ventaglio"};
  std::string p = "Nota (descrittiva)";
  // Takes the twelve words in rotation from position n * 7 % 12. As 7 and 12 share no factor, n =
  // 0 to 11 give twelve different starts (n = 1 begins at "orologio"), and n = 12 gives the text
  // of n = 0 again.
  for (int k = 0; k < 12; ++k) p += std::string(" ") + words[(n * 7 + k) % 12];
  return p + ".";
}

TEST(QuestionTerms, FoldingAndStopWords) {
  // Terms keep the order of the question, in small letters and without accents. The lone 7 gives
  // no term, while "qual" and "art" do.
  EXPECT_EQ(questionTerms(u16("Qual è la DURATA del contratto? Può il recesso valere più volte, art. 7?")),
            (std::vector<std::u16string>{u"qual", u"durata", u"contratto", u"recesso", u"valere", u"volte", u"art"}));
  EXPECT_TRUE(questionTerms(u16("Che cosa è la e il? a b c")).empty());
  EXPECT_EQ(questionTerms(u16("ﬁne Città")), (std::vector<std::u16string>{u"fine", u"citta"}));
}

TEST(SelectForQuestion, TextWithinBudgetIsNeverCut) {
  std::u16string text = joinParagraphs({"Premessa.", "La durata del contratto è di due anni.", filler(1)});
  for (const char* question : {"durata del contratto", "che cosa è", ""}) {
    QuestionSelection s = selectForQuestion(text, u16(question));
    EXPECT_EQ(s.text, text) << question;
    EXPECT_EQ(s.kept, (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(s.excluded.empty());
    // The budget reported when the caller passes none.
    EXPECT_EQ(s.budget, 800);
    EXPECT_EQ(s.tokens, countTokens(text));
  }
}

TEST(SelectForQuestion, StopWordQuestionReturnsTheTextUnchanged) {
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 40; ++i) paragraphs.push_back(filler(i));
  std::u16string text = joinParagraphs(paragraphs);
  // The text is far over 20 tokens, but a question without terms gives nothing to rank by, so
  // nothing is cut.
  QuestionSelection s = selectForQuestion(text, u16("che cosa è? a e i o"), 20);
  EXPECT_EQ(s.text, text);
  EXPECT_EQ(s.kept.size(), paragraphs.size());
}

TEST(SelectForQuestion, KeepsBestParagraphWithNeighboursAndMarksGaps) {
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 12; ++i) paragraphs.push_back(filler(i));
  paragraphs[6] = "La penale per il ritardo nella consegna è pari al dieci per cento.";
  std::u16string text = joinParagraphs(paragraphs);
  // Room for the opening paragraph, the best match and its two neighbours, and for nothing else.
  // No tokens are set aside for the gap marks, which are written all the same: one for paragraphs
  // 1 to 4 and one for 8 to 11.
  int64_t needed = countTokens(u16(paragraphs[0])) + countTokens(u16(paragraphs[5])) +
                   countTokens(u16(paragraphs[6])) + countTokens(u16(paragraphs[7]));
  QuestionSelection s = selectForQuestion(text, u16("Quale penale per ritardo?"), needed);
  EXPECT_EQ(s.kept, (std::vector<size_t>{0, 5, 6, 7}));
  EXPECT_EQ(s.budget, needed);
  EXPECT_EQ(s.text, joinParagraphs({paragraphs[0], "[…]", paragraphs[5], paragraphs[6], paragraphs[7], "[…]"}) + u"\n");
  ASSERT_EQ(s.excluded.size(), 8u);
  EXPECT_EQ(s.excluded[0].i, 1u);
  EXPECT_EQ(s.excluded[0].text, u16(paragraphs[1]));
  EXPECT_EQ(s.tokens, countTokens(s.text));
}

TEST(SelectForQuestion, BestParagraphStaysEvenOverBudget) {
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 10; ++i) paragraphs.push_back(filler(i));
  paragraphs[4] = "La penale per il ritardo è dovuta. " + filler(20) + " " + filler(21);
  // With 5 tokens the match alone is over budget. It stays, while its neighbours and even the
  // opening paragraph go, so the text begins with a gap mark.
  QuestionSelection s = selectForQuestion(joinParagraphs(paragraphs), u16("penale ritardo"), 5);
  EXPECT_EQ(s.kept, (std::vector<size_t>{4}));
  EXPECT_TRUE(s.text.starts_with(u"[…]\n\nLa penale"));
}

TEST(SelectForQuestion, ReferencedClausesAndHeadingsComeAlong) {
  struct Case {
    const char* name;
    std::string reference;
    std::string clause;
  };
  const Case cases[] = {
      {"art.", "ai sensi dell'art. 7", "Art. 7 - Recesso. Ciascuna parte può recedere con preavviso scritto."},
      {"number", "come previsto al punto 7", "7. Ciascuna parte può recedere con preavviso scritto."},
      {"heading marker", "secondo la clausola 7", "## 7 Ciascuna parte può recedere con preavviso scritto."},
      {"section sign", "come da § 7", "7) Ciascuna parte può recedere con preavviso scritto."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paragraphs;
    for (int i = 0; i < 30; ++i) paragraphs.push_back(filler(i));
    paragraphs[3] = c.clause;
    paragraphs[19] = "Condizioni Economiche";
    paragraphs[22] = "La penale per il ritardo si applica " + c.reference + ".";
    std::u16string text = joinParagraphs(paragraphs);
    // Neither the clause at 3 nor the heading at 19 shares a word with the question: the first
    // comes in through the reference in paragraph 22, the second as the heading above it. Both
    // come without their own neighbours; 21 and 23 are those of the match.
    QuestionSelection s = selectForQuestion(text, u16("penale ritardo"), 400);
    EXPECT_EQ(s.kept, (std::vector<size_t>{0, 3, 19, 21, 22, 23})) << c.name;
  }
}

TEST(SelectForQuestion, RankingIgnoresAccentedStopWordsAndKeepsDocumentOrderOnTies) {
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 20; ++i) paragraphs.push_back(filler(i));
  paragraphs[5] = "Il foro competente è quello di Milano.";
  paragraphs[15] = "Il foro competente è quello di Milano!";
  std::u16string text = joinParagraphs(paragraphs);
  // Paragraphs 5 and 15 match equally well and there is room for one of them, so the earlier must
  // win.
  int64_t budget = countTokens(u16(paragraphs[0])) + countTokens(u16(paragraphs[5]));
  QuestionSelection plain = selectForQuestion(text, u16("foro competente"), budget);
  QuestionSelection accented = selectForQuestion(text, u16("più foro può competente"), budget);
  EXPECT_EQ(plain.kept, (std::vector<size_t>{0, 5}));
  EXPECT_EQ(accented.kept, plain.kept);
  EXPECT_EQ(accented.text, plain.text);
}

TEST(SelectForQuestion, OddTextsDoNotFail) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"\n\n\n"), std::u16string(u"a\xD800 b\r\n\r\nc")}) {
    QuestionSelection s = selectForQuestion(text, u16("durata"), 1);
    // An empty result is accepted only for an empty text, even with a budget of one token.
    EXPECT_FALSE(s.text.empty() && !text.empty());
  }
}

}  // namespace
}  // namespace tarvela
