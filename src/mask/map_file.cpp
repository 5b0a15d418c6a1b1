/*
 * Seals a session map into a passphrase-encrypted JSON text and opens such a text again, with the
 * Base64 codec both directions need. Writing runs from a validity and size check through the map's
 * JSON, a key derived under a fresh salt and authenticated encryption to the JSON envelope.
 * Reading walks the same path backwards and checks the envelope first, before the costly key
 * derivation. Both directions share the constants below, so changing one of them can make existing
 * files unreadable.
 */
#include "mask/map_file.h"

#include <nlohmann/json.hpp>

#include "core/crypto.h"
#include "core/failure.h"
#include "core/utf.h"
#include "mask/map_json.h"

namespace tarvela::mask {
namespace {

constexpr std::string_view kFormat = "tarvela-map";
constexpr size_t kSaltBytes = 16;
constexpr size_t kNonceBytes = 12;
constexpr size_t kKeyBytes = 32;
// Counted in UTF-16 units, so a character outside the Basic Multilingual Plane counts as two. Only
// encryptMap applies it; decryptMap lets a short passphrase run on and fail like a wrong one.
constexpr size_t kMinPassphrase = 8;
// Limit in Base64 characters for the salt and iv read from a file. The 16 salt bytes written here
// take 24 characters and the 12 nonce bytes take 16, so both fit.
constexpr size_t kMaxShortField = 64;
// Base64 length of a largest map plus its tag.
constexpr size_t kMaxCiphertextChars = 44'739'264;

Failure tooShort() { return Failure::passphraseTooShort(); }
Failure notRecognised() { return Failure::mapNotRecognised(); }
Failure wrongPassphrase() { return Failure::mapWrongPassphrase(); }

// Secret bytes (a passphrase's UTF-8, a key, a map's plaintext), wiped when
// the holder goes away, whichever way the function leaves.
struct SecretBytes {
  std::string bytes;
  explicit SecretBytes(std::u16string_view text) : bytes(toUtf8(text)) {}
  explicit SecretBytes(std::string b) : bytes(std::move(b)) {}
  ~SecretBytes() { wipe(bytes); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
};

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

const std::string* stringField(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

bool isIntegerEqual(const nlohmann::json& object, const char* key, int64_t expected) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if (it->is_number_integer()) return it->get<int64_t>() == expected;
  if (it->is_number_float()) return it->get<double>() == static_cast<double>(expected);
  return false;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The uint8_t casts matter where char is signed: a byte of 0x80 or more would otherwise widen
    // with its upper bits set and spoil the neighbouring groups.
    const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                       uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One left-over byte gives two characters and two '=', two bytes give three characters and one
  // '='. For example M becomes TQ== and Ma becomes TWE=.
  if (const size_t rest = bytes.size() - i; rest > 0) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // Padding is dropped only from a text whose length is a multiple of four. TQ== and TQ decode
  // alike, while TQ= keeps its '=' and is refused in the loop.
  if (text.size() % 4 == 0 && !text.empty()) {
    if (text.back() == '=') text.remove_suffix(1);
    if (text.back() == '=') text.remove_suffix(1);
  }
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = base64Value(c);
    if (v < 0) return std::nullopt;
    // acc is not masked: older bits run off the top of the unsigned value, and only its lowest
    // bits, at most 12 at this point, still matter.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // The bits left over after the last byte must be zero: otherwise several
  // texts would decode to the same bytes, and an altered file could be read.
  if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string encryptMap(const SessionMap& map, std::u16string_view passphrase) {
  if (passphrase.size() < kMinPassphrase) throw tooShort();
  // mapJsonBytes measures without building the text, so an oversized map is refused before its
  // secrets are copied into JSON.
  if (!isValidMap(map) || mapJsonBytes(map) > kMaxMapBytes) throw notRecognised();
  const SecretBytes plaintext(toJson(map));
  // Fresh for each call: GCM loses its protection when a nonce repeats under one key, and a new
  // salt changes the key even for the same passphrase.
  const std::string salt = randomBytes(kSaltBytes);
  const std::string nonce = randomBytes(kNonceBytes);
  std::string ct;
  {
    const SecretBytes secret(passphrase);
    const SecretBytes key(pbkdf2Sha256(secret.bytes, salt, kMapKdfIterations, kKeyBytes));
    ct = aes256GcmEncrypt(key.bytes, nonce, plaintext.bytes);
  }
  nlohmann::ordered_json file;
  file["format"] = kFormat;
  file["v"] = 1;
  file["kdf"] = nlohmann::ordered_json{{"name", "PBKDF2"},
                                       {"hash", "SHA-256"},
                                       {"iterations", kMapKdfIterations},
                                       {"salt", base64Encode(salt)}};
  file["iv"] = base64Encode(nonce);
  file["ct"] = base64Encode(ct);
  return file.dump();
}

SessionMap decryptMap(std::string_view fileText, std::u16string_view passphrase) {
  // Step 1: the shape of the file, checked before any key derivation.
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(fileText);
  } catch (const std::exception&) {
    throw notRecognised();
  }
  if (!file.is_object()) throw notRecognised();
  const std::string* format = stringField(file, "format");
  const auto kdf = file.find("kdf");
  if (!format || *format != kFormat || !isIntegerEqual(file, "v", 1) || kdf == file.end() || !kdf->is_object()) {
    throw notRecognised();
  }
  const std::string* kdfName = stringField(*kdf, "name");
  const std::string* kdfHash = stringField(*kdf, "hash");
  const std::string* salt = stringField(*kdf, "salt");
  const std::string* iv = stringField(file, "iv");
  const std::string* ct = stringField(file, "ct");
  // The iteration count must equal ours, so a file cannot demand a longer derivation, and the
  // length limits bound the decoding below.
  if (!kdfName || *kdfName != "PBKDF2" || !kdfHash || *kdfHash != "SHA-256" ||
      !isIntegerEqual(*kdf, "iterations", kMapKdfIterations) || !salt || salt->size() > kMaxShortField || !iv ||
      iv->size() > kMaxShortField || !ct || ct->size() > kMaxCiphertextChars) {
    throw notRecognised();
  }
  // Step 2: every failure from here on reads the same, so the message tells
  // nothing about which part was wrong.
  const auto saltBytes = base64Decode(*salt);
  const auto nonce = base64Decode(*iv);
  const auto sealed = base64Decode(*ct);
  if (!saltBytes || !nonce || nonce->empty() || !sealed) throw wrongPassphrase();
  std::optional<std::string> decrypted;
  {
    const SecretBytes secret(passphrase);
    const SecretBytes key(pbkdf2Sha256(secret.bytes, *saltBytes, kMapKdfIterations, kKeyBytes));
    decrypted = aes256GcmDecrypt(key.bytes, *nonce, *sealed);
  }
  if (!decrypted) throw wrongPassphrase();
  // Wiped on every way out, a failure of the reader included. The JSON
  // reader refuses invalid UTF-8 itself, without another copy.
  const SecretBytes plaintext(std::move(*decrypted));
  std::optional<SessionMap> map = parseSessionMap(plaintext.bytes);
  if (!map) throw wrongPassphrase();
  return std::move(*map);
}

}  // namespace tarvela::mask
