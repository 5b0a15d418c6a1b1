/*
 * Keeps the values behind each Placeholder findable by key without losing insertion order, tracks
 * the JSON size of the history as it grows, and decides whether a whole map is coherent. Entries
 * sit in a vector while a hash index holds each key's position, so every insertion and removal has
 * to update both. Validation checks the entries first and then each record, whose occurrences must
 * resolve to one of those entries.
 */
#include "mask/session_map.h"

#include <algorithm>

#include "core/crypto.h"
#include "core/sha256.h"
#include "mask/map_json.h"
#include "mask/placeholder.h"

namespace tarvela::mask {
namespace {

// 2^53 - 1, the last integer of the run a double holds exactly; capping lengths here also keeps
// the offset additions below far from int64 overflow.
constexpr int64_t kMaxSafeInteger = (int64_t{1} << 53) - 1;
constexpr size_t kMaxDocumentName = 4096;
constexpr size_t kMaxLiteral = 128;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isDigest(std::string_view s) { return s.size() == 64 && std::all_of(s.begin(), s.end(), isLowerHex); }

bool isSourceId(std::string_view s) {
  if (s.starts_with("src2:")) s.remove_prefix(5);
  return isDigest(s);
}

bool validRecord(const VersionRecord& r, const MapEntries& entries) {
  if (!isDigest(r.digest) || r.length < 0 || r.length > kMaxSafeInteger) return false;
  if (r.source && !isSourceId(*r.source)) return false;
  if (r.documentName && r.documentName->size() > kMaxDocumentName) return false;
  if (r.literals) {
    int64_t previousEnd = 0;
    // Starting from 0 and carrying the previous end rejects negative, overlapping and unsorted
    // positions in one test. A literal at 5 with 4 units ends at 9, so the next may start at 9 but
    // not at 8.
    for (const Literal& l : *r.literals) {
      if (l.start < previousEnd || l.start > r.length) return false;
      if (l.value.empty() || l.value.size() > kMaxLiteral) return false;
      previousEnd = l.start + static_cast<int64_t>(l.value.size());
      if (previousEnd > r.length) return false;
    }
  }
  int64_t previousEnd = 0;
  for (const Occurrence& o : r.occurrences) {
    if (o.start < previousEnd || o.start > r.length) return false;
    previousEnd = o.start + static_cast<int64_t>(o.placeholder.size());
    if (previousEnd > r.length) return false;
    const MapEntry* entry = entries.find(o.placeholder);
    if (!entry || !entry->hasForm(o.value)) return false;
  }
  return true;
}

bool equalLiterals(const VersionRecord& a, const VersionRecord& b) {
  static const std::vector<Literal> kNone;
  return (a.literals ? *a.literals : kNone) == (b.literals ? *b.literals : kNone);
}

}  // namespace

bool sameContent(const VersionRecord& a, const VersionRecord& b) {
  return a.digest == b.digest && a.length == b.length && a.occurrences == b.occurrences && equalLiterals(a, b);
}

const std::string& sourceOrDigest(const VersionRecord& record) {
  return record.source ? *record.source : record.digest;
}

bool MapEntry::hasForm(std::u16string_view text) const {
  return value == text || std::find(variants.begin(), variants.end(), text) != variants.end();
}

const MapEntry* MapEntries::find(std::u16string_view placeholder) const {
  const auto it = index_.find(std::u16string(placeholder));
  return it == index_.end() ? nullptr : &items_[it->second].second;
}

void MapEntries::set(std::u16string placeholder, MapEntry entry) {
  const auto it = index_.find(placeholder);
  if (it != index_.end()) {
    items_[it->second].second = std::move(entry);
    return;
  }
  // The index copies the key and takes the current size as its position, so this must precede the
  // line that moves the key away and grows the vector.
  index_.emplace(placeholder, items_.size());
  items_.emplace_back(std::move(placeholder), std::move(entry));
}

void MapEntries::erase(std::u16string_view placeholder) {
  const auto it = index_.find(std::u16string(placeholder));
  if (it == index_.end()) return;
  const size_t at = it->second;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  index_.erase(it);
  // Items after the gap moved down by one: erasing position 1 turns 2 into 1 and 3 into 2. This
  // makes a removal linear in the number of entries.
  for (auto& [key, position] : index_) {
    if (position > at) --position;
  }
}

void History::append(VersionRecord record) {
  // Measured before the record is moved from.
  const size_t bytes = recordJsonBytes(record);
  append(std::make_shared<const VersionRecord>(std::move(record)), bytes);
}

void History::append(std::shared_ptr<const VersionRecord> record, size_t recordBytes) {
  // Must run before the push, because growthFor adds a comma only when records exist: 2 + 100
  // gives 102, then a 50-byte record gives 153.
  bytes_ += growthFor(recordBytes);
  records_.push_back(std::move(record));
  sizes_.push_back(recordBytes);
}

// The pointers borrow from `map`, so they are valid only while it lives and its records stay
// unchanged.
std::vector<const VersionRecord*> allRecords(const SessionMap& map) {
  std::vector<const VersionRecord*> out;
  if (map.originals) {
    for (const auto& r : map.originals->records()) out.push_back(r.get());
  }
  if (map.currentOriginal) out.push_back(&*map.currentOriginal);
  return out;
}

bool isValidMap(const SessionMap& map) {
  if (map.version != 1) return false;
  for (const auto& [key, entry] : map.entries) {
    if (!isCategoryCode(entry.type) || !parsePlaceholder(key, entry.type)) return false;
  }
  for (const VersionRecord* r : allRecords(map)) {
    if (!validRecord(*r, map.entries)) return false;
  }
  return true;
}

std::string newSourceId() { return "src2:" + sha256Hex(std::string_view(randomUuid())); }

}  // namespace tarvela::mask
