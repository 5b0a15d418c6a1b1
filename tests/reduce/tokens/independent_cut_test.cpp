#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"
#include "reduce/tokens/piece_splitter.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {
namespace {

// Piece boundaries of a text, offset by `shift`.
std::vector<size_t> boundaries(std::u16string_view text, size_t shift = 0) {
  std::vector<size_t> ends;
  tokens::forEachPiece(text, [&](size_t, size_t end) { ends.push_back(end + shift); });
  return ends;
}

// Characters that make the split pattern turn: spaces of several kinds, line
// breaks, "/", apostrophes of contractions, letters of every case, marks,
// digits, signs, a surrogate pair and lone surrogates.
const std::u16string_view kAlphabet[] = {u" ",  u" ",  u"\n", u"\n", u"\r", u"\t", u"\u00A0", u"\uFEFF", u"/",
                                         u"'",  u"s",  u"l",  u"L",  u"e",  u"Ab", u"\u0301", u"\u01C5",  u"7",
                                         u"42", u".",  u"!",  u"(",  u"\u00E8", u"\U0001F600", u"\xD800",
                                         u"\xDC00", u"\u0085", u"word", u"\u02B0"};

// Wherever isIndependentCut says so, the pieces of a text are those of its
// two halves, and so its count is the sum of theirs. Random texts from an
// alphabet of the characters that change the cut exercise every rule of the
// pattern on both sides of a cut.
TEST(IndependentCut, PiecesOfTheHalvesAreThePiecesOfTheWhole) {
  std::mt19937 random(20240611);
  size_t cuts = 0;
  for (int round = 0; round < 30000; ++round) {
    std::u16string text;
    const size_t parts = 1 + random() % 16;
    for (size_t i = 0; i < parts; ++i) text += kAlphabet[random() % std::size(kAlphabet)];
    const std::vector<size_t> whole = boundaries(text);
    for (size_t pos = 1; pos < text.size(); ++pos) {
      if (!isIndependentCut(text, pos)) continue;
      ++cuts;
      std::vector<size_t> halves = boundaries(std::u16string_view(text).substr(0, pos));
      const std::vector<size_t> right = boundaries(std::u16string_view(text).substr(pos), pos);
      halves.insert(halves.end(), right.begin(), right.end());
      ASSERT_EQ(halves, whole) << toUtf8(text) << " cut at " << pos;
      ASSERT_EQ(countTokens(text), countTokens(text.substr(0, pos)) + countTokens(text.substr(pos)));
    }
  }
  EXPECT_GT(cuts, 20000u);
}

TEST(IndependentCut, OnlyTheTwoSafeShapes) {
  struct Case {
    std::u16string text;
    size_t pos;
    bool cut;
  };
  const Case cases[] = {
      {u"parola seguente", 6, true},    // space after a letter
      {u"fine. Poi", 5, true},          // space after a sign
      {u"a  b", 2, false},              // space after a space
      {u"a\u00A0 b", 2, false},         // space after a no-break space
      {u"riga\nNuova", 5, true},        // a letter after a line feed
      {u"riga\n\nNuova", 5, false},     // a line feed after a line feed
      {u"riga\n/x", 5, false},          // "/" may join the line feed's piece
      {u"riga\n Nuova", 5, false},      // white space after a line feed
      {u"parola", 3, false},            // inside a word
      {u"ab", 0, true},                 // both ends
      {u"ab", 2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isIndependentCut(c.text, c.pos), c.cut) << toUtf8(c.text) << " " << c.pos;
}

TEST(TokenCounter, DocumentMemoryCountsPieceByPiece) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"Parola" + u16(std::to_string(i * 7919 % 100003)) + u" e l'altra, \n";
  TokenCounter counter(TokenCounter::Memory::document);
  std::vector<size_t> ends;
  int64_t sum = 0;
  size_t start = 0;
  const int64_t total = counter.countPieces(text, [&](size_t end, int64_t tokens) {
    EXPECT_EQ(tokens, countTokens(text.substr(start, end - start)));
    ends.push_back(end);
    sum += tokens;
    start = end;
  });
  EXPECT_EQ(total, countTokens(text));
  EXPECT_EQ(sum, total);
  EXPECT_EQ(ends, boundaries(text));
  EXPECT_EQ(counter(text, TokenFamily::claude), countTokens(text, TokenFamily::claude));
  EXPECT_THROW(counter.countPieces(u"a <|endoftext|>", [](size_t, int64_t) { FAIL(); }), Failure);
}

}  // namespace
}  // namespace tarvela
