#include "core/sha256.h"

#include <gtest/gtest.h>

using namespace tarvela;

TEST(Sha256, KnownVectorsInLowerCaseHex) {
  EXPECT_EQ(sha256Hex(std::string_view("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Texts are fingerprinted over their UTF-8 bytes.
  EXPECT_EQ(sha256Hex(std::u16string_view(u"abc")), sha256Hex(std::string_view("abc")));
}
