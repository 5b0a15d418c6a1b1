// Italian street types ("Via", "V.le", "Piazza", "Località", "Fraz." …, 35 in
// all) as one regular-expression alternation, for the address detectors and
// for the rules that must not read a street name as a person's name.
//
// Thread-safety: pure functions over immutable patterns.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::detect {

// The alternation, wrapped in one non-capturing group, without anchors or flags.
std::string_view streetTypePattern() noexcept;

// True when a street type begins exactly at `pos` and is not followed by a
// letter (case-insensitive with Unicode case folding).
bool streetTypeAt(std::u16string_view text, size_t pos);

}  // namespace tarvela::detect
