// Keccak-256 as Ethereum uses it (original Keccak padding, first pad byte
// 0x01, rate 136 bytes; not the SHA3-256 of FIPS 202).
//
// Thread-safety: pure function; never throws.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvela::detect {

std::array<uint8_t, 32> keccak256(std::string_view bytes) noexcept;

}  // namespace tarvela::detect
