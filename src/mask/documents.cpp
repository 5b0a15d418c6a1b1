/*
 * Groups a map's version records by document in a single pass. Each record gets a key, is tested
 * against the group already holding that key, and then joins it or another group. The placeholder
 * and literal sets collected on the way serve both that conflict test and the final count of
 * distinct placeholders.
 */
#include "mask/documents.h"

#include <unordered_map>
#include <unordered_set>

namespace tarvela::mask {
namespace {

struct Group {
  MapDocument document;
  std::vector<const VersionRecord*> records;
  std::unordered_set<std::u16string> placeholders;  // used by its occurrences
  std::unordered_set<std::u16string> literals;      // literal texts of its records
};

// A source counts as current only with something after the prefix: "src2:" alone, 5 characters, is
// legacy.
bool isLegacy(const VersionRecord& r) { return !r.source || !r.source->starts_with("src2:") || r.source->size() <= 5; }

bool conflicts(const Group& g, const VersionRecord& r) {
  for (const VersionRecord* other : g.records) {
    if (other->digest == r.digest && !sameContent(*other, r)) return true;
  }
  if (r.literals) {
    for (const Literal& l : *r.literals) {
      if (g.placeholders.contains(l.value)) return true;
    }
  }
  for (const Occurrence& o : r.occurrences) {
    if (g.literals.contains(o.placeholder)) return true;
  }
  return false;
}

}  // namespace

std::vector<MapDocument> documentsOf(const SessionMap& map) {
  const std::vector<const VersionRecord*> records = allRecords(map);
  std::vector<Group> groups;
  std::unordered_map<std::string, size_t> byKey;
  for (size_t i = 0; i < records.size(); ++i) {
    const VersionRecord& r = *records[i];
    // The index keeps records without a source apart even when their digests are equal.
    std::string key = r.source           ? *r.source
                      : records.size() == 1 ? r.digest
                                          : r.digest + ":legacy:" + std::to_string(i);
    if (const auto it = byKey.find(key); it != byKey.end() && conflicts(groups[it->second], r)) {
      // Records diverted from the same key share one ":ambiguous" group.
      key += ":ambiguous";
    }
    // The map stores positions, which stay valid when `groups` grows and moves its elements.
    auto [it, added] = byKey.emplace(key, groups.size());
    if (added) {
      groups.emplace_back();
      groups.back().document.source = key;
    }
    Group& g = groups[it->second];
    g.records.push_back(&r);
    if (!g.document.name && r.documentName) g.document.name = r.documentName;
    if (isLegacy(r)) g.document.legacy = true;
    for (const Occurrence& o : r.occurrences) g.placeholders.insert(o.placeholder);
    if (r.literals) {
      for (const Literal& l : *r.literals) g.literals.insert(l.value);
    }
  }
  std::vector<MapDocument> out;
  out.reserve(groups.size());
  for (Group& g : groups) {
    g.document.placeholders = g.placeholders.size();
    out.push_back(std::move(g.document));
  }
  return out;
}

}  // namespace tarvela::mask
