// Span: one detected item of personal data in a text.
//
// A span names its category (a code such as "CF" or "PERSONA"), its range in
// the detection text ([start, end), UTF-16 code units), the text of that range
// and how it was found. Spans returned by the combined detection also carry a
// shared, immutable identity context: the text they were found in and the
// baseline engine's spans for it, which masking uses to number placeholders.
// The context is not part of a span's value: it is not compared and never
// written anywhere, but it travels with copies of the span.
//
// Thread-safety: plain values; an IdentityContext is immutable once shared.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "detect/category_code.h"

namespace tarvela::detect {

// How a span was found; written out by its name (see sourceName).
enum class SpanSource : unsigned char { Rule, Dictionary, Coherence, Ner };
inline constexpr SpanSource kSourceRule = SpanSource::Rule;
inline constexpr SpanSource kSourceDictionary = SpanSource::Dictionary;
inline constexpr SpanSource kSourceCoherence = SpanSource::Coherence;
inline constexpr SpanSource kSourceNer = SpanSource::Ner;

// "regola", "dizionario", "coerenza" or "ner".
std::string_view sourceName(SpanSource source) noexcept;

struct IdentityContext;

struct Span {
  CategoryCode type;     // category code
  size_t start = 0;      // first code unit
  size_t end = 0;        // one past the last code unit
  std::u16string value;  // exactly text[start, end)
  SpanSource source = kSourceRule;
  std::shared_ptr<const IdentityContext> context;  // set by the combined detection only

  size_t length() const noexcept { return end - start; }
  bool overlaps(size_t otherStart, size_t otherEnd) const noexcept { return start < otherEnd && otherStart < end; }
  bool fromUser() const noexcept { return source == kSourceDictionary || source == kSourceNer; }

  // The five visible fields; the identity context is deliberately left out.
  friend bool operator==(const Span& a, const Span& b) {
    return a.type == b.type && a.start == b.start && a.end == b.end && a.value == b.value && a.source == b.source;
  }
};

using SpanList = std::vector<Span>;

// The single-number cache entry made from one result (see pipeline/single_number_cache.h).
struct CacheEntry;

// Shared by every span of one result.
struct IdentityContext {
  std::u16string text;                      // the text that was detected
  SpanList old;                             // the baseline engine's spans for it
  std::shared_ptr<const CacheEntry> reusable;  // the cache entry made from this result, if any
};

// A span of `type` over text[start, end) with its value sliced from the text.
// REQUIRES: start < end <= text.size().
Span makeSpan(CategoryCode type, std::u16string_view text, size_t start, size_t end,
              SpanSource source = kSourceRule);

// Re-slices every value from `text` (after offsets were mapped or widened).
void resliceValues(SpanList& spans, std::u16string_view text);

}  // namespace tarvela::detect
