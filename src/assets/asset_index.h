// The table of compiled-in entries behind the asset store (internal).
//
// The build generates the table from the entry list in this folder's
// CMakeLists.txt: each entry's bytes are placed in the read-only data by the
// assembler, between a begin and an end symbol.
#pragma once

#include <span>
#include <string_view>

namespace tarvela {

struct AssetEntry {
  std::string_view key;
  const char* begin;
  const char* end;
};

std::span<const AssetEntry> assetEntries() noexcept;

}  // namespace tarvela
