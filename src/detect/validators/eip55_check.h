// Check of an Ethereum address with its EIP-55 mixed-case checksum.
//
// "0x" and 40 hexadecimal digits. All-lower-case or all-upper-case digits
// carry no checksum and pass; mixed case must put an upper-case letter exactly
// where the Keccak-256 hash of the lower-cased digits has a nibble of 8 or more.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

namespace tarvela::detect {

bool isValidEip55Address(std::u16string_view text) noexcept;

}  // namespace tarvela::detect
