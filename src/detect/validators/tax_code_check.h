// Check of an Italian tax code (codice fiscale) of a person.
//
// A code is 16 characters: six letters, two digits, a month letter, two
// digits, a letter, three digits and a check letter; any digit may be replaced
// by one of the homonym letters L M N P Q R S T U V. The check letter is
// computed from the first fifteen characters with the odd/even value tables.
// Case does not matter.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <optional>
#include <string_view>

namespace tarvela::detect {

// True when the code has the tax-code structure and its check letter is right.
bool isValidTaxCode(std::u16string_view code) noexcept;

// True when the upper-cased code has the tax-code structure (check letter not tested).
bool hasTaxCodeStructure(std::u16string_view code) noexcept;

// The check letter for the first fifteen characters of an upper-case code with
// the tax-code structure (used by tests and fixtures).
std::optional<char16_t> taxCodeCheckLetter(std::u16string_view first15) noexcept;

}  // namespace tarvela::detect
