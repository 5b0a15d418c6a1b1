// Category codes, their merge priorities and the canonical value key.
//
// The set of codes is closed. Each code has a priority in each of the two
// detection engines (lower wins a merge); the engines differ only for
// "RISERVATO", the weakest in the main engine and the strongest in the
// baseline engine. The canonical value key decides that two spans hold the
// same item (masking numbers placeholders by it).
//
// Thread-safety: pure functions over immutable tables.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvela::detect {

inline constexpr std::array<std::string_view, 15> kCategories = {
    "CF",   "IBAN",     "PIVA",      "PEC",     "EMAIL",  "RGNR",  "RG",      "TARGA",
    "TELEFONO", "DATA", "INDIRIZZO", "SOCIETA", "LUOGO", "PERSONA", "RISERVATO"};

enum class Engine { Main, Baseline };

bool isCategory(std::string_view code) noexcept;

// Merge priority of a category in an engine; unknown codes get the weakest (9).
int priority(std::string_view code, Engine engine = Engine::Main) noexcept;

// The canonical key of a value of a category (see the header comment).
std::u16string canonicalValueKey(std::string_view code, std::u16string_view value, Engine engine = Engine::Main);

}  // namespace tarvela::detect
