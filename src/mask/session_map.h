// The Session map: the only place where the real values behind the
// Placeholders of a protected text exist, and the Version records that tie
// each released text to the exact values its Placeholders replaced.
//
// A SessionMap is a plain value. Its history (`originals`) holds its records
// through shared immutable pointers, so copying a map is cheap and a function
// that returns a changed map never alters the one it was given. The history
// also keeps the byte size of its compact JSON up to date as records are
// appended, so the size limits are checked without re-serialising it.
//
// Thread-safety: values; distinct objects may be used from distinct threads,
// and a const map may be shared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvela::mask {

// Limits of a map, as UTF-8 bytes of the compact JSON.
inline constexpr size_t kMaxMapBytes = 33'554'432;
inline constexpr size_t kMaxHistoryBytes = 8'388'608;
inline constexpr size_t kMaxHistoryRecords = 200;

// A Placeholder as it stands in one protected text.
struct Occurrence {
  int64_t start = 0;          // offset of the Placeholder in the text (UTF-16 units)
  std::u16string placeholder;  // e.g. "[PERSONA_1]"
  std::u16string value;        // the exact text it replaced there
  bool operator==(const Occurrence&) const = default;
};

// A placeholder-like text that was already in the source document.
struct Literal {
  int64_t start = 0;
  std::u16string value;
  bool operator==(const Literal&) const = default;
};

// One version of a protected text.
struct VersionRecord {
  std::string digest;  // SHA-256 of the text's UTF-8 bytes, lower-case hex
  int64_t length = 0;  // UTF-16 units
  std::vector<Occurrence> occurrences;
  std::optional<std::vector<Literal>> literals;  // absent in records of earlier program versions
  std::optional<std::string> source;             // "src2:" + 64 hex digits (or a bare digest, earlier versions)
  std::optional<std::u16string> documentName;
};

// Records with the same digest, length, occurrences and literals (an absent
// literal list and an empty one count as equal). Source and name are ignored.
bool sameContent(const VersionRecord& a, const VersionRecord& b);

// The source a record groups by: its `source`, or its digest when it has none.
const std::string& sourceOrDigest(const VersionRecord& record);

// The values one Placeholder stands for.
struct MapEntry {
  std::string type;  // category code, equal to the code inside the key
  std::u16string value;
  std::vector<std::u16string> variants;  // other replaced texts, never `value` itself
  // True when `text` is `value` or one of `variants`.
  bool hasForm(std::u16string_view text) const;
  bool operator==(const MapEntry&) const = default;
};

// Placeholder -> entry, in insertion order (the order is part of the map:
// masking reads entries in order and later ones win).
class MapEntries {
 public:
  using Item = std::pair<std::u16string, MapEntry>;

  const MapEntry* find(std::u16string_view placeholder) const;
  bool contains(std::u16string_view placeholder) const { return find(placeholder) != nullptr; }
  // Replaces the entry of `placeholder` in place, or appends it.
  void set(std::u16string placeholder, MapEntry entry);
  void erase(std::u16string_view placeholder);

  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  std::vector<Item>::const_iterator begin() const noexcept { return items_.begin(); }
  std::vector<Item>::const_iterator end() const noexcept { return items_.end(); }
  bool operator==(const MapEntries& other) const { return items_ == other.items_; }

 private:
  std::vector<Item> items_;
  std::unordered_map<std::u16string, size_t> index_;
};

// The released versions, in order of release, with the JSON byte size of the
// whole array ("[" records joined by "," "]") kept up to date.
class History {
 public:
  const std::vector<std::shared_ptr<const VersionRecord>>& records() const noexcept { return records_; }
  size_t size() const noexcept { return records_.size(); }
  bool empty() const noexcept { return records_.empty(); }
  const VersionRecord& operator[](size_t i) const { return *records_[i]; }
  // Bytes of the compact JSON of the array.
  size_t jsonBytes() const noexcept { return bytes_; }
  // The bytes the array grows by when `recordBytes` more are appended.
  size_t growthFor(size_t recordBytes) const noexcept { return recordBytes + (records_.empty() ? 0 : 1); }

  // Appends a record; its JSON size is computed here, once.
  void append(VersionRecord record);
  void append(std::shared_ptr<const VersionRecord> record, size_t recordBytes);
  size_t recordBytes(size_t i) const { return sizes_[i]; }

 private:
  std::vector<std::shared_ptr<const VersionRecord>> records_;
  std::vector<size_t> sizes_;
  size_t bytes_ = 2;
};

struct SessionMap {
  int64_t version = 1;
  MapEntries entries;
  std::optional<History> originals;
  std::optional<VersionRecord> currentOriginal;
};

// A new document identity: "src2:" + the SHA-256 of a fresh random UUID.
std::string newSourceId();

// Every record of a map: `originals` in order, then `currentOriginal`.
std::vector<const VersionRecord*> allRecords(const SessionMap& map);

// The validity rules a Map file enforces: version 1, keys that are valid
// Placeholders of their entry's category, well-formed records whose
// occurrences name existing entries and one of their forms, literals and
// occurrences in order and inside the text.
bool isValidMap(const SessionMap& map);

}  // namespace tarvela::mask
