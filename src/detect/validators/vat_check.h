// Check of an Italian VAT number (partita IVA).
//
// Eleven digits, not all zeros, the last a Luhn check digit over the first
// ten; an "IT" prefix (any case) is allowed and ignored.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

namespace tarvela::detect {

bool isValidVatNumber(std::u16string_view number) noexcept;

}  // namespace tarvela::detect
