#include "reduce/tokens/piece_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"

namespace tarvela::tokens {
namespace {

std::vector<std::u16string> pieces(std::u16string_view text) {
  std::vector<std::u16string> out;
  forEachPiece(text, [&](size_t start, size_t end) { out.emplace_back(text.substr(start, end - start)); });
  return out;
}

// The cuts that decide counts, one row per behaviour of the pattern.
TEST(PieceSplitter, CutsLikeTheSplitPattern) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> pieces;
  };
  const Case cases[] = {
      {u"", {}},
      {u"Hello world", {u"Hello", u" world"}},
      {u"they'RE here", {u"they'RE", u" here"}},
      {u"IT'\u017F", {u"IT'\u017F"}},                           // long s folds to s
      {u"ABCdef", {u"ABCdef"}},                                  // upper run then lower run
      {u"ABC DEF", {u"ABC", u" DEF"}},                           // no lower letter: second alternative
      {u"ab\u01C5c", {u"ab", u"\u01C5c"}},                       // titlecase starts a new piece
      {u"A\u0301B ", {u"A\u0301", u"B", u" "}},                  // the upper run gives its mark back
      {u"!\u0301a", {u"!\u0301a"}},                              // prefix, a mark in the upper run, a lower letter
      {u"12345", {u"123", u"45"}},
      {u" 123", {u" ", u"123"}},
      {u"x !?\n\n/y", {u"x", u" !?\n\n/", u"y"}},
      {u"a  \n\n  b", {u"a", u"  \n\n", u" ", u" b"}},
      {u"x   ", {u"x", u"   "}},
      {u"x   !", {u"x", u"  ", u" !"}},
      {u"\U0001F600\U0001F600a", {u"\U0001F600\U0001F600", u"a"}},
      {u"a\xD800" u"b", {u"a", u"\xD800" u"b"}},                 // a lone surrogate is a character of its own
      // The program's white space: U+FEFF is white space, U+0085 is not.
      {u"\uFEFF\uFEFFx", {u"\uFEFF", u"\uFEFFx"}},
      {u"a\u0085\u0085b", {u"a", u"\u0085\u0085", u"b"}},
      {u"\u0085!", {u"\u0085!"}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(c.text), c.pieces) << toUtf8(c.text);
}

}  // namespace
}  // namespace tarvela::tokens
