// Check of an IBAN (ISO 13616, MOD 97-10).
//
// White space is ignored and case does not matter. The code must be two
// letters, two check digits and 11 to 30 letters or digits; for the 68
// countries of the length table the length must be that country's; and the
// rearranged number, letters read as 10 … 35, must leave 1 modulo 97
// (computed digit by digit). The baseline engine's variant knows no length
// table and only requires an Italian IBAN to be 27 characters long.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <optional>
#include <string_view>

namespace tarvela::detect {

bool isValidIban(std::u16string_view text) noexcept;
bool isValidIbanBaseline(std::u16string_view text) noexcept;

// The IBAN length of a country (two upper-case letters), when it is in the table.
std::optional<int> ibanLength(std::u16string_view country) noexcept;

}  // namespace tarvela::detect
