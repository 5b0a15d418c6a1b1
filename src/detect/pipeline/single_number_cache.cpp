/*
 * Masks the only number in a short text to form a key, and keeps one finished result under such a
 * key. singleNumberKey is pure; cachedEntry compares its argument with the stored entry's own key,
 * and storeEntry replaces whatever was held. The three functions that touch the slot take the same
 * mutex.
 */
#include "detect/pipeline/single_number_cache.h"

#include <mutex>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/contacts/phone_rules.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

std::mutex& cacheMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const CacheEntry>& slot() {
  static std::shared_ptr<const CacheEntry> entry;
  return entry;
}

bool isLetterOrMark(char32_t cp) { return unicode::isLetter(cp) || unicode::isMark(cp); }

}  // namespace

std::optional<CacheKey> singleNumberKey(std::u16string_view text) {
  if (text.size() > 4096) return std::nullopt;
  size_t runStart = 0, runEnd = 0, runs = 0;
  for (size_t i = 0; i < text.size();) {
    CodePoint cp = codePointAt(text, i);
    size_t units = static_cast<size_t>(cp.units);
    if (cp.value < 0x80 && isAsciiDigit(static_cast<char16_t>(cp.value))) {
      size_t j = i;
      while (j < text.size() && isAsciiDigit(text[j])) ++j;
      if (++runs > 1) return std::nullopt;
      runStart = i;
      runEnd = j;
      i = j;
      continue;
    }
    bool allowed = isLetterOrMark(cp.value) || cp.value == ' ' || cp.value == '.' || cp.value == '!' ||
                   cp.value == '?' || cp.value == '\r' || cp.value == '\n' || cp.value == '\t';
    if (!allowed) return std::nullopt;
    i += units;
  }
  // "2024" has four digits and qualifies; "123" and "1234567" do not.
  if (runs != 1 || runEnd - runStart < 4 || runEnd - runStart > 6) return std::nullopt;
  if (runStart > 0) {
    size_t b = runStart - 1;
    // Steps back to the high surrogate, so that a letter outside the BMP is decoded whole and not
    // as a lone low half.
    if (b > 0 && isLowSurrogate(text[b]) && isHighSurrogate(text[b - 1])) --b;
    if (isLetterOrMark(codePointAt(text, b).value)) return std::nullopt;
  }
  if (runEnd < text.size() && isLetterOrMark(codePointAt(text, runEnd).value)) return std::nullopt;
  if (phoneKeywordBefore(text, runStart)) return std::nullopt;
  CacheKey key;
  key.key = std::u16string(text);
  // Masking keeps the length: "Entro il 2024" becomes "Entro il ####" with range [9, 13), while a
  // five-digit number gives another key. The scan above refuses a literal "#", so the marks stand
  // only for digits.
  for (size_t i = runStart; i < runEnd; ++i) key.key[i] = u'#';
  key.start = runStart;
  key.end = runEnd;
  return key;
}

std::shared_ptr<const CacheEntry> cachedEntry(const std::u16string& key) {
  std::lock_guard lock(cacheMutex());
  // The caller gets its own shared reference, so the entry outlives a later storeEntry or clear.
  if (slot() && slot()->key == key) return slot();
  return nullptr;
}

void storeEntry(std::shared_ptr<const CacheEntry> entry) {
  std::lock_guard lock(cacheMutex());
  slot() = std::move(entry);
}

void clearSingleNumberCache() {
  std::lock_guard lock(cacheMutex());
  slot().reset();
}

}  // namespace tarvela::detect
