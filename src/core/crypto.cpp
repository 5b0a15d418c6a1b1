/*
 * Wraps OpenSSL's random generator, PBKDF2 and AES-256-GCM in functions that take and return byte
 * strings. Encryption yields ciphertext followed by the tag, and decryption splits its input at
 * the same place; the nonce is not part of that output, so the caller must keep it to decrypt
 * later. Library errors become a CryptoFailure, except in decryption, which answers nullopt and
 * raises the Failure only when no cipher context can be allocated.
 */
#include "core/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "core/failure.h"

namespace tarvela {
namespace {

[[noreturn]] void cryptoFailure() { throw Failure::cryptoFailure(); }

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The unique_ptr frees the context on each way out of the caller, including the early returns and
// throws between the cipher steps.
CipherContext newContext() {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) cryptoFailure();
  return ctx;
}

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

constexpr size_t kTagLength = 16;
// EVP update calls take an int length: feed long inputs in chunks.
constexpr size_t kChunk = 1u << 30;

}  // namespace

// A count of 0 skips the generator and gives an empty string. A result other than 1 throws, so a
// buffer that was not filled with random data is never returned.
std::string randomBytes(size_t count) {
  std::string out(count, '\0');
  if (count > 0 && RAND_bytes(bytes(out), static_cast<int>(count)) != 1) cryptoFailure();
  return out;
}

std::string randomUuid() {
  std::string b = randomBytes(16);
  // Only the high four bits are replaced: 0xA7 becomes 0x47, so the third group starts with 4.
  b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);  // version 4
  // The top two bits become 10: 0xE5 becomes 0xA5, so the fourth group starts with 8, 9, a or b.
  b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    // char may be signed, and a negative value shifted right would index before the start of hex.
    const auto v = static_cast<unsigned char>(b[i]);
    out.push_back(hex[v >> 4]);
    out.push_back(hex[v & 15]);
  }
  return out;
}

std::string pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations,
                         size_t keyLength) {
  std::string key(keyLength, '\0');
  // OpenSSL takes these three as int, so a larger value would change in the casts below.
  if (password.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      salt.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      iterations > static_cast<uint32_t>(std::numeric_limits<int>::max())) {
    cryptoFailure();
  }
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), bytes(salt),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(keyLength), bytes(key)) != 1) {
    cryptoFailure();
  }
  return key;
}

std::string aes256GcmEncrypt(std::string_view key, std::string_view nonce, std::string_view plaintext) {
  if (key.size() != 32 || nonce.empty()) cryptoFailure();
  CipherContext ctx = newContext();
  // The cipher is chosen first without key or nonce, because the nonce length must be set before
  // the nonce itself is passed in.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1) {
    cryptoFailure();
  }
  // GCM keeps the length of the text, so 5 bytes of plaintext give 21 bytes here. Empty plaintext
  // skips the loop and leaves just the tag.
  std::string out(plaintext.size() + kTagLength, '\0');
  size_t written = 0;
  for (size_t pos = 0; pos < plaintext.size(); pos += kChunk) {
    const size_t n = std::min(kChunk, plaintext.size() - pos);
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), bytes(out) + written, &len, bytes(plaintext) + pos, static_cast<int>(n)) !=
        1) {
      cryptoFailure();
    }
    written += static_cast<size_t>(len);
  }
  int len = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + written, &len) != 1) cryptoFailure();
  written += static_cast<size_t>(len);
  // The tag exists only once the final call has succeeded; it goes directly behind the ciphertext.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, bytes(out) + written) != 1) {
    cryptoFailure();
  }
  out.resize(written + kTagLength);
  return out;
}

std::optional<std::string> aes256GcmDecrypt(std::string_view key, std::string_view nonce,
                                            std::string_view ciphertextAndTag) {
  if (key.size() != 32 || nonce.empty() || nonce.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      ciphertextAndTag.size() < kTagLength) {
    return std::nullopt;
  }
  const std::string_view ciphertext = ciphertextAndTag.substr(0, ciphertextAndTag.size() - kTagLength);
  // A copy, because the control call that sets the tag takes a non-const pointer.
  std::string tag(ciphertextAndTag.substr(ciphertext.size()));
  CipherContext ctx = newContext();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1) {
    return std::nullopt;
  }
  std::string out(ciphertext.size() + kTagLength, '\0');
  size_t written = 0;
  for (size_t pos = 0; pos < ciphertext.size(); pos += kChunk) {
    const size_t n = std::min(kChunk, ciphertext.size() - pos);
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), bytes(out) + written, &len, bytes(ciphertext) + pos, static_cast<int>(n)) !=
        1) {
      // Earlier chunks may already have left decrypted text in the buffer.
      wipe(out);
      return std::nullopt;
    }
    written += static_cast<size_t>(len);
  }
  int len = 0;
  // The expected tag must be set before the final call, which is the step that compares it.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, bytes(tag)) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), bytes(out) + written, &len) != 1) {
    // Not authentic: nothing of the unverified plaintext is handed out.
    wipe(out);
    return std::nullopt;
  }
  out.resize(written + static_cast<size_t>(len));
  return out;
}

void wipe(std::string& secret) noexcept {
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
}

void wipe(std::u16string& secret) noexcept {
  // The length is in bytes: 8 UTF-16 units are 16 bytes.
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size() * sizeof(char16_t));
}

}  // namespace tarvela
