#include "detect/char_scan.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TARVELA_SCAN_SSE2 1
#endif

namespace tarvela::detect {

size_t findCodeUnit(std::u16string_view text, size_t pos, char16_t c) noexcept {
  const size_t n = text.size();
  size_t i = pos;
#ifdef TARVELA_SCAN_SSE2
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted));
    if (mask != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (text[i] == c) return i;
  }
  return n;
}

}  // namespace tarvela::detect
