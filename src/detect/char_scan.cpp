/*
 * Finds the next occurrence of either of two code units, eight at a time under SSE2, then singly
 * for the rest.
 */
#include "detect/char_scan.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TARVELA_SCAN_SSE2 1
#endif

namespace tarvela::detect {

size_t findEitherCodeUnit(std::u16string_view text, size_t pos, char16_t a, char16_t b) noexcept {
  const size_t n = text.size();
  size_t i = pos;
#ifdef TARVELA_SCAN_SSE2
  const __m128i wantA = _mm_set1_epi16(static_cast<short>(a));
  const __m128i wantB = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, wantA), _mm_cmpeq_epi16(v, wantB)));
    // The byte mask has two bits per code unit, so the trailing zeros are halved: a first match in
    // lane 3 gives six zeros and the result i + 3.
    if (mask != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (text[i] == a || text[i] == b) return i;
  }
  return n;
}

size_t findCodeUnit(std::u16string_view text, size_t pos, char16_t c) noexcept {
  return findEitherCodeUnit(text, pos, c, c);
}

}  // namespace tarvela::detect
