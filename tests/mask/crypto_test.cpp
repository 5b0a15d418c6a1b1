/*
 * Checks key derivation and authenticated encryption against fixed results, then tries altered
 * input and the form of random UUIDs. Decryption returns an optional value, so a refusal shows as
 * an empty result and not as an exception.
 */
#include "core/crypto.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvela {
namespace {

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char would shift to a negative index into digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Published test vectors: any standard implementation gives the same bytes.
TEST(Crypto, Pbkdf2AndAesGcmMatchPublishedVectors) {
  EXPECT_EQ(hex(pbkdf2Sha256("passwd", "salt", 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  const std::string key(32, '\0'), nonce(12, '\0');
  const std::string sealed = aes256GcmEncrypt(key, nonce, std::string(16, '\0'));
  // 32 bytes in all: 16 of ciphertext followed by the 16-byte authentication tag.
  EXPECT_EQ(hex(sealed), "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
  EXPECT_EQ(aes256GcmDecrypt(key, nonce, sealed), std::string(16, '\0'));
}

TEST(Crypto, DecryptRefusesAnyAlteration) {
  const std::string key(32, 'k'), nonce(12, 'n');
  const std::string sealed = aes256GcmEncrypt(key, nonce, "dati riservati");
  // The 14 bytes of text and the 16-byte tag make 30 positions, so the loop changes ciphertext and
  // tag alike.
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string altered = sealed;
    altered[i] = static_cast<char>(altered[i] ^ 1);
    EXPECT_FALSE(aes256GcmDecrypt(key, nonce, altered)) << i;
  }
  // 15 bytes cannot even hold the tag, so the length must be checked before splitting it off.
  EXPECT_FALSE(aes256GcmDecrypt(key, nonce, sealed.substr(0, 15)));
  EXPECT_FALSE(aes256GcmDecrypt(std::string(32, 'x'), nonce, sealed));
  EXPECT_FALSE(aes256GcmDecrypt(key, std::string(12, 'm'), sealed));
}

TEST(Crypto, RandomUuidsAreVersionFourAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string u = randomUuid();
    ASSERT_EQ(u.size(), 36u);
    // In the 8-4-4-4-12 layout the version digit is at index 14. Index 19 holds the variant, whose
    // top bits 10 allow only 8, 9, a or b.
    EXPECT_EQ(u[14], '4');
    EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace tarvela
