// The JSON form of a Session map: compact, keys in their fixed order, the
// way the Map file stores it and the way every size limit measures it.
//
// Writing escapes exactly what a standard JSON serialiser escapes (quote,
// backslash, control characters), so sizes agree with other implementations.
// Reading keeps the order of the entries, accepts any valid JSON text and
// returns nothing for anything that is not a valid Session map; it never
// throws on bad input.
//
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mask/session_map.h"

namespace tarvela::mask {

// The compact UTF-8 JSON of a map.
std::string toJson(const SessionMap& map);

// Byte sizes of the compact JSON, computed without building it.
size_t mapJsonBytes(const SessionMap& map);
size_t recordJsonBytes(const VersionRecord& record);
// Size of {"version":…,"entries":{…}} alone.
size_t headJsonBytes(const SessionMap& map);

// The map held by a JSON text, or nullopt when the text is not JSON or not a
// valid Session map.
std::optional<SessionMap> parseSessionMap(std::string_view json);

// isValidMap for a JSON text.
inline bool isValidMapJson(std::string_view json) { return parseSessionMap(json).has_value(); }

}  // namespace tarvela::mask
