// Placeholders: the texts such as "[PERSONA_3]" that stand for real values in
// a protected text, and the two patterns that find them again.
//
// A Placeholder is "[" + category code + "_" + number + "]", the number from 1
// to 1,000,000 without leading zeros. The placeholder pattern finds every text
// of that shape with any code and any digits (a placeholder token). The
// tolerant scanner finds placeholder-like texts: what an assistant may make
// of a Placeholder by changing case, separators, brackets or Markdown
// escaping ("{Persona-2}", "\[PERSONA\_2\]", "person-2"), and maps each one
// through the alias table to the canonical Placeholder it stands for.
//
// Thread-safety: pure functions over immutable compiled patterns.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/regex.h"

namespace tarvela::mask {

// The fifteen category codes, in the order of the detection model.
inline constexpr std::array<std::string_view, 15> kCategoryCodes = {
    "CF",   "PIVA",      "IBAN",    "EMAIL",   "PEC",   "TELEFONO", "TARGA",    "RG",
    "RGNR", "DATA",      "INDIRIZZO", "PERSONA", "SOCIETA", "LUOGO", "RISERVATO"};

bool isCategoryCode(std::string_view code) noexcept;

// The number of `text` when it is a valid Placeholder of category `code`
// (exactly "[CODE_N]", N from 1 to 1,000,000 without leading zeros).
std::optional<int> parsePlaceholder(std::u16string_view text, std::string_view code) noexcept;

// "[" + code + "_" + number + "]".
std::u16string makePlaceholder(std::string_view code, int number);

// The placeholder pattern "\[([A-Z]+)_(\d+)\]": group 1 the code, group 2 the digits.
const Regex& placeholderPattern();

// The category code of an alias name already upper-cased with spaces and
// underscores removed ("CODICEFISCALE" -> "CF"); nullopt for other names.
std::optional<std::string_view> aliasCode(std::u16string_view normalisedName);

// One placeholder-like text found by the tolerant scanner.
struct PlaceholderLike {
  size_t start = 0;
  size_t end = 0;  // exclusive
  // "[" + code + "_" + digits as written + "]" when the name is an alias;
  // empty when the name is not in the alias table ("[Nota 3]").
  std::u16string canonical;
  bool known() const noexcept { return !canonical.empty(); }
};

// Calls `visit` for every placeholder-like text of `text`, left to right and
// without overlaps. `visit` returns false to stop early.
void forEachPlaceholderLike(std::u16string_view text, const std::function<bool(const PlaceholderLike&)>& visit);

// The canonical Placeholder of the first placeholder-like text of `text`, or
// nullopt when there is none or its name is not an alias.
std::optional<std::u16string> canonicalPlaceholder(std::u16string_view text);

}  // namespace tarvela::mask
