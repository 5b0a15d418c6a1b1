/*
 * Keeps version records true to their texts as these are edited, split, joined and released. A
 * record is tied to a text by its SHA-256 digest, so rebase, slicePart and mergeBatch check
 * digests before they shift start offsets, and compute a new digest for the result. commitReleased
 * copies the released maps' current records into the history and returns a map without a current
 * record. mergeBatch therefore joins its items first, commits their records, and sets the joined
 * record as current last.
 */
#include "mask/map_history.h"

#include <algorithm>
#include <unordered_map>

#include "core/failure.h"
#include "core/sha256.h"
#include "mask/map_json.h"
#include "mask/restore.h"

namespace tarvela::mask {
namespace {


// Start offsets of the placeholder-like texts of a text, in order.
std::vector<size_t> placeholderStarts(std::u16string_view text) {
  // With no entries to look up, the placeholders the scan recognises come back as unknown spans,
  // which is the list wanted here; the restored text is ignored.
  const RestoreResult scan = restoreWithMap(text, MapEntries{});
  std::vector<size_t> starts;
  starts.reserve(scan.unknownSpans.size());
  for (const TextRange& r : scan.unknownSpans) starts.push_back(r.start);
  return starts;
}

// Bytes of `,"originals":` in a map's JSON.
constexpr size_t kOriginalsKeyBytes = 13;

}  // namespace

SessionMap rebase(std::u16string_view oldText, std::u16string_view newText, const SessionMap& map) {
  if (!samePlaceholders(oldText, newText)) throw Failure::placeholdersChanged();
  const std::string oldDigest = sha256Hex(oldText);
  const auto describesOld = [&](const VersionRecord& r) {
    return r.digest == oldDigest && r.length == static_cast<int64_t>(oldText.size());
  };
  // Points into map itself, at the current record or at one the history holds, so it stays valid
  // for the whole call. The current record wins over a match in the history.
  const VersionRecord* found = nullptr;
  if (map.currentOriginal && describesOld(*map.currentOriginal)) {
    found = &*map.currentOriginal;
  } else if (map.originals) {
    size_t count = 0;
    for (const auto& r : map.originals->records()) {
      if (describesOld(*r)) {
        found = r.get();
        ++count;
      }
    }
    // Two records can describe the same text with different sources or values, and nothing here
    // could choose between them, so the map goes back unchanged unless exactly one fits.
    if (count != 1) return map;
  }
  if (!found) return map;

  const std::vector<size_t> oldStarts = placeholderStarts(oldText);
  const std::vector<size_t> newStarts = placeholderStarts(newText);
  std::unordered_map<int64_t, size_t> indexOf;
  for (size_t k = 0; k < oldStarts.size(); ++k) indexOf.emplace(static_cast<int64_t>(oldStarts[k]), k);
  // The start of the counterpart in the new text, if there is one.
  const auto counterpart = [&](int64_t start) -> std::optional<int64_t> {
    // Placeholders are paired by their position in the sequence. With old starts 0 and 20 and new
    // starts 0 and 25, an occurrence at 20 has index 1 and moves to 25.
    const auto it = indexOf.find(start);
    if (it == indexOf.end() || it->second >= newStarts.size()) return std::nullopt;
    return static_cast<int64_t>(newStarts[it->second]);
  };

  VersionRecord moved = *found;
  // A record without a source takes the digest it had before the move. Later calls keep that
  // value, so it goes on naming the first version in a chain of edits.
  if (!moved.source) moved.source = found->digest;
  moved.digest = sha256Hex(newText);
  moved.length = static_cast<int64_t>(newText.size());
  for (Occurrence& o : moved.occurrences) {
    const auto to = counterpart(o.start);
    if (!to) return map;
    o.start = *to;
  }
  if (moved.literals) {
    for (Literal& l : *moved.literals) {
      if (const auto to = counterpart(l.start)) l.start = *to;
    }
  }
  SessionMap out = map;
  out.currentOriginal = std::move(moved);
  return out;
}

SessionMap slicePart(std::u16string_view fullText, std::u16string_view part, size_t offset, const SessionMap& map) {
  const auto& current = map.currentOriginal;
  // The offset is checked before the subtraction and the substr that use it, so the first cannot
  // wrap round and the second cannot throw.
  if (!current || current->digest != sha256Hex(fullText) || offset > fullText.size() ||
      part.size() > fullText.size() - offset || fullText.substr(offset, part.size()) != part) {
    throw Failure::originalMetadataMissing();
  }
  const auto from = static_cast<int64_t>(offset);
  const auto to = from + static_cast<int64_t>(part.size());
  // Anything reaching across the part's edges would be cut in two.
  const auto straddles = [&](int64_t start, size_t length) {
    // Ranges are half-open. For a part from 10 to 20, a placeholder at 18 with 5 units ends at 23
    // and is refused, while one ending at 10 does not overlap.
    const int64_t end = start + static_cast<int64_t>(length);
    const bool overlaps = start < to && end > from;
    const bool inside = start >= from && end <= to;
    return overlaps && !inside;
  };
  for (const Occurrence& o : current->occurrences) {
    if (straddles(o.start, o.placeholder.size())) throw Failure::originalMetadataMissing();
  }
  if (current->literals) {
    for (const Literal& l : *current->literals) {
      if (straddles(l.start, l.value.size())) throw Failure::originalMetadataMissing();
    }
  }
  const auto startsInside = [&](int64_t start) { return start >= from && start < to; };

  VersionRecord sliced;
  sliced.digest = sha256Hex(part);
  sliced.length = static_cast<int64_t>(part.size());
  sliced.documentName = current->documentName;
  // A true part of a text without a source takes the full text's digest as its source; a part
  // equal to the whole stays without one.
  if (current->source) {
    sliced.source = current->source;
  } else if (part != fullText) {
    sliced.source = current->digest;
  }
  for (const Occurrence& o : current->occurrences) {
    if (startsInside(o.start)) sliced.occurrences.push_back({o.start - from, o.placeholder, o.value});
  }
  if (current->literals) {
    sliced.literals.emplace();
    for (const Literal& l : *current->literals) {
      if (startsInside(l.start)) sliced.literals->push_back({l.start - from, l.value});
    }
  }
  SessionMap out = map;
  out.currentOriginal = std::move(sliced);
  return out;
}

SessionMap commitReleased(const SessionMap& map, const std::vector<const SessionMap*>& releasedMaps) {
  const size_t headBytes = headJsonBytes(map);
  // What the size limit leaves for the history after the entries and the key. The comparison comes
  // first because an unsigned subtraction would wrap to a huge room.
  const size_t room = kMaxMapBytes > headBytes + kOriginalsKeyBytes ? kMaxMapBytes - headBytes - kOriginalsKeyBytes : 0;
  const size_t limit = std::min(room, kMaxHistoryBytes);

  History history = map.originals ? *map.originals : History{};
  if (history.jsonBytes() > limit || history.size() > kMaxHistoryRecords) throw Failure::originalHistoryFull();
  for (const SessionMap* released : releasedMaps) {
    if (!released || !released->currentOriginal) throw Failure::originalMetadataMissing();
    const VersionRecord& record = *released->currentOriginal;
    // Searches the growing history, so a record released twice in one call is added only once.
    const bool known = std::any_of(history.records().begin(), history.records().end(), [&](const auto& r) {
      return r->source == record.source && sameContent(*r, record);
    });
    if (known) continue;
    const size_t bytes = recordJsonBytes(record);
    if (history.jsonBytes() + history.growthFor(bytes) > limit || history.size() + 1 > kMaxHistoryRecords) {
      throw Failure::originalHistoryFull();
    }
    history.append(std::make_shared<const VersionRecord>(record), bytes);
  }
  if (headBytes + kOriginalsKeyBytes + history.jsonBytes() > kMaxMapBytes) throw Failure::originalHistoryFull();

  SessionMap out;
  out.version = map.version;
  out.entries = map.entries;
  out.originals = std::move(history);
  return out;
}

MergedBatch mergeBatch(const std::vector<BatchItem>& items, const std::string& source) {
  MergedBatch merged;
  VersionRecord record;
  record.source = source;
  record.documentName = u"Tarvela";
  record.literals.emplace();
  SessionMap& map = merged.map;
  for (size_t i = 0; i < items.size(); ++i) {
    const BatchItem& item = items[i];
    const auto& current = item.map.currentOriginal;
    if (!current || current->source != source || current->digest != sha256Hex(item.text)) {
      throw Failure::originalMetadataMissing();
    }
    if (i > 0) merged.text += u"\n\n";
    // Taken after the separator: behind a first text of 10 units, the second starts at 12 and its
    // records shift by 12.
    const auto offset = static_cast<int64_t>(merged.text.size());
    merged.text += item.text;
    for (const auto& [key, entry] : item.map.entries) map.entries.set(key, entry);
    for (const Occurrence& o : current->occurrences) {
      record.occurrences.push_back({o.start + offset, o.placeholder, o.value});
    }
    if (current->literals) {
      for (const Literal& l : *current->literals) record.literals->push_back({l.start + offset, l.value});
    }
  }
  record.digest = sha256Hex(merged.text);
  record.length = static_cast<int64_t>(merged.text.size());
  map.currentOriginal = record;

  std::vector<const SessionMap*> released;
  released.reserve(items.size());
  for (const BatchItem& item : items) released.push_back(&item.map);
  map = commitReleased(map, released);
  map.currentOriginal = std::move(record);
  return merged;
}

}  // namespace tarvela::mask
