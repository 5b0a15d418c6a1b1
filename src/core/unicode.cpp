/*
 * Wraps ICU for normalization, case mapping and character classes over UTF-16 text. The string
 * functions rest on one scheme, found in normalize and mapCase: measure, allocate, then write.
 * When ICU reports an error these two return the input unchanged, so callers get no signal of
 * failure. The predicates look at a code point's general category and share no state.
 */
#include "core/unicode.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "core/utf.h"

namespace tarvela::unicode {
namespace {

std::u16string normalize(const UNormalizer2* n, std::u16string_view text) {
  if (!n || text.empty()) return std::u16string(text);
  UErrorCode st = U_ZERO_ERROR;
  auto src = reinterpret_cast<const UChar*>(text.data());
  // With no buffer and zero capacity this call reports the needed length and sets
  // U_BUFFER_OVERFLOW_ERROR, which is therefore not a failure here. st must be cleared before the
  // second call, as ICU functions return at once on a failing status.
  int32_t len = unorm2_normalize(n, src, static_cast<int32_t>(text.size()), nullptr, 0, &st);
  if (st != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(st)) return std::u16string(text);
  std::u16string out(static_cast<size_t>(len), u'\0');
  st = U_ZERO_ERROR;
  unorm2_normalize(n, src, static_cast<int32_t>(text.size()), reinterpret_cast<UChar*>(out.data()), len, &st);
  return U_FAILURE(st) ? std::u16string(text) : out;
}

template <typename F>
std::u16string mapCase(F f, std::u16string_view text) {
  if (text.empty()) return {};
  UErrorCode st = U_ZERO_ERROR;
  auto src = reinterpret_cast<const UChar*>(text.data());
  auto n = static_cast<int32_t>(text.size());
  // Measuring first matters because case mapping can change the length: "ß" becomes "SS" in upper
  // case.
  int32_t len = f(nullptr, 0, src, n, &st);
  if (st != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(st)) return std::u16string(text);
  std::u16string out(static_cast<size_t>(len), u'\0');
  st = U_ZERO_ERROR;
  f(reinterpret_cast<UChar*>(out.data()), len, src, n, &st);
  return U_FAILURE(st) ? std::u16string(text) : out;
}

// ICU owns the returned instance, so it must not be freed; null makes normalize return its input.
const UNormalizer2* instance(const UNormalizer2* (*get)(UErrorCode*)) {
  UErrorCode st = U_ZERO_ERROR;
  const UNormalizer2* n = get(&st);
  return U_FAILURE(st) ? nullptr : n;
}

}  // namespace

std::u16string nfc(std::u16string_view text) { return normalize(instance(unorm2_getNFCInstance), text); }
std::u16string nfd(std::u16string_view text) { return normalize(instance(unorm2_getNFDInstance), text); }
std::u16string nfkd(std::u16string_view text) { return normalize(instance(unorm2_getNFKDInstance), text); }

// U+00E9 decomposes to e plus U+0301 and loses the latter, giving "e". The result is not
// recomposed, so Hangul syllables, for instance, stay split into their parts.
std::u16string stripMarks(std::u16string_view text) {
  std::u16string decomposed = nfd(text);
  std::u16string out;
  out.reserve(decomposed.size());
  for (size_t i = 0; i < decomposed.size();) {
    CodePoint cp = codePointAt(decomposed, i);
    if (!isMark(cp.value)) out.append(decomposed, i, cp.units);
    i += cp.units;
  }
  return out;
}

std::u16string toUpper(std::u16string_view text) {
  return mapCase([](UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) {
    return u_strToUpper(d, c, s, n, "", e);
  }, text);
}

std::u16string toLower(std::u16string_view text) {
  return mapCase([](UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) {
    return u_strToLower(d, c, s, n, "", e);
  }, text);
}

std::u16string foldCase(std::u16string_view text) {
  return mapCase([](UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) {
    return u_strFoldCase(d, c, s, n, U_FOLD_CASE_DEFAULT, e);
  }, text);
}

int generalCategory(char32_t cp) noexcept { return u_charType(static_cast<UChar32>(cp)); }

// One bit per category lets a whole group such as U_GC_L_MASK be tested with a single AND.
static uint32_t mask(char32_t cp) noexcept { return U_GET_GC_MASK(static_cast<UChar32>(cp)); }

bool isLetter(char32_t cp) noexcept { return mask(cp) & U_GC_L_MASK; }
bool isUpper(char32_t cp) noexcept { return mask(cp) & U_GC_LU_MASK; }
bool isLower(char32_t cp) noexcept { return mask(cp) & U_GC_LL_MASK; }
bool isMark(char32_t cp) noexcept { return mask(cp) & U_GC_M_MASK; }
bool isNumber(char32_t cp) noexcept { return mask(cp) & U_GC_N_MASK; }
bool isSpaceSeparator(char32_t cp) noexcept { return mask(cp) & U_GC_ZS_MASK; }

bool isWhiteSpace(char32_t cp) noexcept {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0xFEFF: case 0x2028: case 0x2029:
      return true;
    default:
      // Catches the rest of category Zs, such as U+3000; U+0085 is a control character and gives
      // false.
      return cp > 0x7F && isSpaceSeparator(cp);
  }
}

}  // namespace tarvela::unicode
