// The Map file: a Session map encrypted with a passphrase, so the user can
// keep it outside the program and restore replies later.
//
// The file is compact JSON {"format":"tarvela-map","v":1,"kdf":{"name":
// "PBKDF2","hash":"SHA-256","iterations":600000,"salt":…},"iv":…,"ct":…}:
// the key is PBKDF2-HMAC-SHA-256 of the passphrase's UTF-8 bytes (600,000
// iterations, 16 random salt bytes), the ciphertext is AES-256-GCM of the
// map's UTF-8 JSON under a random 12-byte nonce with the 16-byte tag
// appended, and the byte strings are standard Base64 with padding. Any
// standard implementation of these algorithms can read and write it.
//
// Errors (Failure, Italian engine messages):
//   "La frase segreta deve avere almeno 8 caratteri."  passphrase too short;
//   "File della mappa non riconosciuto."  not a Map file, or a map that may
//       not be written (invalid or too large);
//   "Frase segreta errata o file della mappa alterato."  the file does not
//       decrypt to a valid map (wrong passphrase, altered or damaged file).
// Key derivation takes noticeable time (about 0.15 s): callers run these off
// the interface thread. The passphrase's bytes and the key are wiped after use.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "mask/session_map.h"

namespace tarvela::mask {

inline constexpr uint32_t kMapKdfIterations = 600'000;

// The Map file text for `map`.
std::string encryptMap(const SessionMap& map, std::u16string_view passphrase);

// The map held by a Map file.
SessionMap decryptMap(std::string_view fileText, std::u16string_view passphrase);

// Standard Base64 (RFC 4648, with padding).
std::string base64Encode(std::string_view bytes);
// Decodes standard Base64; padding may be omitted. nullopt on any other
// character, an impossible length, or left-over bits that are not zero (so
// each byte string has exactly one accepted text).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace tarvela::mask
