#include "core/sha256.h"

#include <gtest/gtest.h>

#include "core/utf.h"

using namespace tarvela;

TEST(Sha256, KnownVectorsInLowerCaseHex) {
  EXPECT_EQ(sha256Hex(std::string_view("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Texts are fingerprinted over their UTF-8 bytes.
  EXPECT_EQ(sha256Hex(std::u16string_view(u"abc")), sha256Hex(std::string_view("abc")));
}

// Long texts are hashed a piece at a time: a surrogate pair or a lone
// surrogate at a piece boundary gives the bytes of the whole text's UTF-8.
TEST(Sha256, LongTextsHashAsTheirWholeUtf8) {
  for (const size_t at : {size_t{262'143}, size_t{262'144}, size_t{524'287}}) {
    for (const std::u16string_view odd : {std::u16string_view(u"\U0001F600"), std::u16string_view(u"\xD83D")}) {
      std::u16string text(600'000, u'a');
      text.replace(at, odd.size(), odd);
      EXPECT_EQ(sha256Hex(std::u16string_view(text)), sha256Hex(std::string_view(toUtf8(text)))) << at;
    }
  }
}
