#include "reduce/token_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"

namespace tarvela::reduce {
namespace {

// A text of prose with the shapes that make cuts rare or tricky: runs of
// spaces, blank lines, slashes after line feeds, long words, accents, emoji
// and lone surrogates.
std::u16string mixedText(std::mt19937& random, size_t words) {
  static const std::u16string_view kWords[] = {u"Il",        u"contratto", u"è",  u"risolto", u"dall'art.", u"7,",
                                               u"\n",        u"\n\n",      u"  ", u"\n/",     u"https://a.it/x", u"città",
                                               u"\U0001F600", u"\xD800",   u"1234567", u"(vedi)", u"\t",   u"L'ALTRO"};
  std::u16string text;
  for (size_t i = 0; i < words; ++i) {
    text += kWords[random() % std::size(kWords)];
    if (random() % 3) text += u' ';
  }
  return text;
}

TEST(TokenIndex, CountsEverySliceAsCountTokens) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const std::u16string text = mixedText(random, 300);
    TokenCounter counter(TokenCounter::Memory::document);
    TokenIndex index(text, counter);
    ASSERT_EQ(index.total(), countTokens(text));
    for (int k = 0; k < 200; ++k) {
      size_t from = random() % (text.size() + 1);
      size_t to = random() % (text.size() + 1);
      if (from > to) std::swap(from, to);
      const std::u16string slice = text.substr(from, to - from);
      ASSERT_EQ(index.count(from, to), countTokens(slice)) << from << " " << to;
      ASSERT_EQ(index.countWithPrefix(u"<!-- parte 1 di 2 -->\n", from, to),
                countTokens(u"<!-- parte 1 di 2 -->\n" + slice));
    }
  }
}

// A text counted in stretches between cuts found around random places, as
// link references and the result guard count theirs, adds up to its count.
TEST(IndependentCuts, StretchesBetweenFoundCutsAddUp) {
  std::mt19937 random(13);
  for (int round = 0; round < 200; ++round) {
    const std::u16string text = mixedText(random, 200);
    int64_t sum = 0;
    for (size_t done = 0; done < text.size();) {
      const size_t from = independentCutAfter(text, std::min(text.size(), done + random() % 40), text.size());
      const size_t to = independentCutBefore(text, std::min(text.size(), from + random() % 80), from);
      const size_t end = to > from ? to : text.size();
      sum += countTokens(text.substr(done, from - done)) + countTokens(text.substr(from, end - from));
      done = end;
    }
    ASSERT_EQ(sum, countTokens(text)) << round;
  }
  EXPECT_EQ(independentCutBefore(u"abcdef", 5, 2), 2u);  // no cut: the floor
  EXPECT_EQ(independentCutAfter(u"abcdef", 1, 4), 4u);   // no cut: the ceiling
  EXPECT_EQ(independentCutBefore(u"ab cd ef", 7, 0), 5u);
  EXPECT_EQ(independentCutAfter(u"ab cd ef", 3, 8), 5u);
}

TEST(TokenIndex, SpecialTokenFailsAtOnce) {
  TokenCounter counter;
  EXPECT_THROW(TokenIndex(u"Testo <|endofprompt|> fine", counter), Failure);
}

}  // namespace
}  // namespace tarvela::reduce
