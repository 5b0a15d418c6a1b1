#include "core/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <new>

#include "core/job_stop.h"
#include "core/utf.h"

namespace tarvela {
namespace {

std::string hexOf(const unsigned char* digest, unsigned int len) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[32];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  return hexOf(digest, len);
}

std::string sha256Hex(std::u16string_view text) {
  // The text is converted and hashed a piece at a time (never split inside a
  // surrogate pair, so the bytes are those of the whole text's UTF-8), with
  // a stop point between pieces: a long text neither doubles in memory nor
  // holds up a superseded job.
  constexpr size_t kPiece = 1 << 18;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.size(), at + kPiece);
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    const std::string piece = toUtf8(text.substr(at, end - at));
    EVP_DigestUpdate(context.get(), piece.data(), piece.size());
    at = end;
    stopPoint();
  }
  unsigned char digest[32];
  unsigned int len = 0;
  EVP_DigestFinal_ex(context.get(), digest, &len);
  return hexOf(digest, len);
}

}  // namespace tarvela
