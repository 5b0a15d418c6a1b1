// Cryptographic primitives: key derivation, authenticated encryption, secure
// random bytes and random UUIDs, over OpenSSL.
//
// The algorithms are the standard ones (PBKDF2-HMAC-SHA-256, AES-256-GCM with
// the 16-byte tag appended to the ciphertext), so data written here can be
// read by any conforming implementation and the other way round.
//
// Errors: `randomBytes`, `randomUuid`, `pbkdf2Sha256` and `aes256GcmEncrypt`
// throw Failure only when the system's crypto library itself fails;
// `aes256GcmDecrypt` returns nullopt when the data is not authentic (wrong key,
// altered bytes) or malformed. Callers wipe secrets they hold with `wipe`.
//
// Thread-safety: pure functions (the random source is thread-safe).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvela {

// `count` bytes from the cryptographically secure generator.
std::string randomBytes(size_t count);

// A random (version 4) UUID in its canonical lower-case text form.
std::string randomUuid();

// PBKDF2-HMAC-SHA-256 of `password` and `salt`, `keyLength` bytes of output.
// REQUIRES: iterations >= 1.
std::string pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations,
                         size_t keyLength);

// AES-256-GCM without additional data: ciphertext followed by the 16-byte tag.
// REQUIRES: key is 32 bytes; nonce is not empty.
std::string aes256GcmEncrypt(std::string_view key, std::string_view nonce, std::string_view plaintext);

// Inverse of aes256GcmEncrypt; nullopt when the tag does not verify or the
// input is too short to hold one.
std::optional<std::string> aes256GcmDecrypt(std::string_view key, std::string_view nonce,
                                            std::string_view ciphertextAndTag);

// Overwrites the bytes of a secret held in a string (kept at its size).
void wipe(std::string& secret) noexcept;
void wipe(std::u16string& secret) noexcept;

}  // namespace tarvela
