// Detector of crypto-wallet addresses ("RISERVATO"): Ethereum addresses whose
// EIP-55 checksum holds (or that carry none) and Bitcoin segwit addresses
// ("bc1…") with a valid bech32/bech32m checksum.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectWalletAddresses(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
