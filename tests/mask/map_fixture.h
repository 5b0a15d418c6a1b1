// Builds protected texts with their Session maps for the tests: a text is
// written as pieces, plain text or a Placeholder with the value it replaced.
#pragma once

#include <string>
#include <vector>

#include "core/sha256.h"
#include "core/utf.h"
#include "mask/session_map.h"

namespace tarvela::mask::testing {

struct Piece {
  std::string text;         // plain text, or the Placeholder when `value` is set
  std::string value = "";   // the replaced text; empty for plain text
  bool placeholder() const { return !value.empty(); }
};

struct Protected {
  std::u16string text;
  VersionRecord record;
};

// The text of the pieces and its Version record (with an empty literal list).
inline Protected protect(const std::vector<Piece>& pieces, const std::string& source = std::string("src2:") +
                                                                                 std::string(64, 'a')) {
  Protected p;
  for (const Piece& piece : pieces) {
    const std::u16string t = u16(piece.text);
    if (piece.placeholder()) {
      p.record.occurrences.push_back({static_cast<int64_t>(p.text.size()), t, u16(piece.value)});
    }
    p.text += t;
  }
  p.record.digest = sha256Hex(p.text);
  p.record.length = static_cast<int64_t>(p.text.size());
  p.record.literals.emplace();
  p.record.source = source;
  return p;
}

inline MapEntry entry(const std::string& type, const std::string& value, std::vector<std::string> variants = {}) {
  MapEntry e{type, u16(value), {}};
  for (const auto& v : variants) e.variants.push_back(u16(v));
  return e;
}

}  // namespace tarvela::mask::testing
