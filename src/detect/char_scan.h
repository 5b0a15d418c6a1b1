// Fast forward scans for rare characters (such as the "@" of e-mail addresses
// or the "+" of international numbers) in a long text, eight code units at a
// time where SSE2 exists.
//
// Thread-safety: pure function.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::detect {

// The first position >= pos holding `c`; text.size() when there is none.
size_t findCodeUnit(std::u16string_view text, size_t pos, char16_t c) noexcept;

// The first position >= pos holding `a` or `b`; text.size() when there is none.
size_t findEitherCodeUnit(std::u16string_view text, size_t pos, char16_t a, char16_t b) noexcept;

}  // namespace tarvela::detect
