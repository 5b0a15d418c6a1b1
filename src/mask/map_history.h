// Operations that keep a map's Version records in step with the texts that
// are shown and released: re-pointing the current record after an edit or a
// conversion, describing one part of a split output, adding released
// versions to the history, and joining the outputs of a batch.
//
// Every operation returns a new map and leaves its argument unchanged.
// Errors are Failure of these kinds (their message is the short code):
//   PlaceholdersChanged     ("PLACEHOLDERS_CHANGED") an edit changed, added or removed a Placeholder;
//   OriginalMetadataMissing ("ORIGINAL_METADATA_MISSING") the record a text needs is absent or does not fit;
//   OriginalHistoryFull     ("ORIGINAL_HISTORY_FULL") the history would pass 200 records or its
//                               byte limit (the map is then left as it was).
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mask/session_map.h"

namespace tarvela::mask {

// Re-points `currentOriginal` from `oldText` to `newText`, which must carry
// the same Placeholders. Returns the map unchanged when the record of
// `oldText` cannot be identified or an occurrence has no counterpart.
SessionMap rebase(std::u16string_view oldText, std::u16string_view newText, const SessionMap& map);

// A map whose `currentOriginal` describes `part`, found at `offset` in
// `fullText` (the text `currentOriginal` describes).
SessionMap slicePart(std::u16string_view fullText, std::u16string_view part, size_t offset, const SessionMap& map);

// Adds the current record of each released map to the history (a record
// already there with the same source and content is not added again) and
// drops `currentOriginal`. Sizes are kept incrementally: each new record is
// measured once.
SessionMap commitReleased(const SessionMap& map, const std::vector<const SessionMap*>& releasedMaps);

struct BatchItem {
  std::u16string text;
  SessionMap map;
};

struct MergedBatch {
  std::u16string text;
  SessionMap map;
};

// Joins a batch's outputs (texts separated by a blank line) into one
// document with source `source`, its record current and all items' records
// in the history.
MergedBatch mergeBatch(const std::vector<BatchItem>& items, const std::string& source);

}  // namespace tarvela::mask
