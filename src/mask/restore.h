// Restoration: puts the real values back in place of the Placeholders of a
// text, usually an assistant's reply.
//
// When the text is exactly a protected text recorded in the map (same length
// and digest as one Version record), restoration is exact: every recorded
// occurrence gets back the very text it replaced. Otherwise it is by pattern:
// every placeholder-like text whose canonical Placeholder has an entry is
// replaced, tolerating what assistants do to Placeholders. Nothing doubtful
// is guessed: it stays in the text and is reported (`unknown`,
// `unknownSpans`, `altered`, `uncertainVersion`).
//
// Errors: a text, or a restored result, longer than 33,554,432 UTF-16 units
// throws Failure "Il testo ripristinato supera il limite di 32 milioni di
// caratteri."; the length is checked before the result is built.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mask/session_map.h"

namespace tarvela::mask {

inline constexpr size_t kMaxRestoredLength = 33'554'432;

struct TextRange {
  size_t start = 0;
  size_t end = 0;  // exclusive
  bool operator==(const TextRange&) const = default;
};

struct RestoreResult {
  std::u16string text;
  size_t restored = 0;                   // Placeholders replaced, or occurrences restored (exact)
  std::vector<std::u16string> unknown;   // distinct placeholder-like texts left, in order of first appearance
  std::vector<TextRange> unknownSpans;   // every placeholder-like text left, as positions in `text`
  std::vector<std::u16string> altered;   // distinct known-alias texts that differ from their canonical form
  bool uncertainVersion = false;         // Placeholders that might belong to another document were left
  // Exact restoration only: where the source document's own placeholder-like
  // texts stand in `text`, and whether `text` holds any other one.
  std::optional<std::vector<TextRange>> originalPlaceholders;
  std::optional<bool> incompleteMetadata;

  bool exact() const noexcept { return originalPlaceholders.has_value(); }
};

// Pattern restoration with every entry of `entries`. With no entries it only
// lists the placeholder-like texts of `text` and their positions.
RestoreResult restoreWithMap(std::u16string_view text, const MapEntries& entries);

// Exact restoration when `text` is one recorded version, else pattern
// restoration limited to the Placeholders every candidate document shares.
// With a scope (a source id) only that document's records are candidates.
RestoreResult restore(std::u16string_view text, const SessionMap& map,
                      const std::optional<std::string>& scope = std::nullopt);

// The Restore screen's operation: restores only with values that were
// actually released, and only when the map holds exactly one document of
// this program version.
RestoreResult restoreReply(std::u16string_view text, const SessionMap& map);

// True when the two texts carry the same Placeholders (in a loose sense that
// notices any change near one) in the same order.
bool samePlaceholders(std::u16string_view a, std::u16string_view b);

}  // namespace tarvela::mask
