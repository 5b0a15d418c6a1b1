// Check of a Bitcoin segwit address ("bc1…", BIP-173 bech32 and BIP-350
// bech32m).
//
// At most 90 characters, one case throughout, the "bc" prefix and separator
// "1", data characters from the bech32 alphabet, a witness version up to 16,
// the checksum constant of its version (bech32 for version 0, bech32m above),
// and a witness program of 2 to 40 bytes (20 or 32 for version 0) with at most
// four zero padding bits.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

namespace tarvela::detect {

bool isValidSegwitAddress(std::u16string_view text) noexcept;

}  // namespace tarvela::detect
