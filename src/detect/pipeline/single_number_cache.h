// Single-number cache: one remembered detection result for short texts that
// differ only in one standalone number (a year, an amount), so that checking
// "Entro il 2024 …" after "Entro il 2023 …" costs nothing.
//
// The key of a text is the text with the digits of its only 4-to-6-digit run
// replaced by "#"; texts with other characters than letters, marks, digits,
// spaces and sentence punctuation, longer than 4096 characters, or whose number
// follows a phone keyword, have no key. The cache holds one entry; results
// never depend on it.
//
// Thread-safety: the store is guarded by a mutex; entries are immutable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

struct CacheKey {
  std::u16string key;
  size_t start = 0, end = 0;  // the number's range in the text
};

struct CacheEntry {
  std::u16string key;
  SpanList spans;  // the result, without identity contexts
  SpanList old;    // the baseline engine's spans
};

std::optional<CacheKey> singleNumberKey(std::u16string_view text);

// The entry with this key, if the cache holds it.
std::shared_ptr<const CacheEntry> cachedEntry(const std::u16string& key);
void storeEntry(std::shared_ptr<const CacheEntry> entry);
void clearSingleNumberCache();

}  // namespace tarvela::detect
