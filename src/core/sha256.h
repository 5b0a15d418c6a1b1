// SHA-256 fingerprints, written as 64 lower-case hexadecimal digits.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

// SHA-256 of raw bytes.
std::string sha256Hex(std::string_view bytes);
// SHA-256 of a text, computed over its UTF-8 bytes. A stop point of the
// running job (core/job_stop.h) every 262,144 characters.
std::string sha256Hex(std::u16string_view text);

}  // namespace tarvela
