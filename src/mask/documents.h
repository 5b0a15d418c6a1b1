// Documents of a map: its Version records grouped by the document they were
// made from, as the Restore screen lists them and as restoration decides
// whether a reply can be tied to one document.
//
// Records group by `source`; a record without one is its own legacy document
// (or, alone in the map, grouped by its digest). A record that would make its
// group ambiguous (the same digest with other content, or a literal text
// that is a Placeholder of the group, or the reverse) goes to a separate
// group keyed with ":ambiguous".
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mask/session_map.h"

namespace tarvela::mask {

struct MapDocument {
  std::string source;                       // the group key
  std::optional<std::u16string> name;       // first documentName among its records
  size_t placeholders = 0;                  // distinct Placeholders of its occurrences
  bool legacy = false;                      // made by an earlier program version
};

// The documents, in order of their first record (`originals`, then `currentOriginal`).
std::vector<MapDocument> documentsOf(const SessionMap& map);

}  // namespace tarvela::mask
