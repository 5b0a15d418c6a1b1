/*
 * Finds compiled-in resources by a linear scan of the entry table; the first entry with an equal
 * key wins, and its size is the distance between its two symbols.
 */
#include "assets/asset_store.h"

#include "assets/asset_index.h"

namespace tarvela {

std::optional<std::string_view> asset(std::string_view path) noexcept {
  for (const AssetEntry& entry : assetEntries()) {
    if (entry.key == path) return std::string_view(entry.begin, static_cast<size_t>(entry.end - entry.begin));
  }
  return std::nullopt;
}

std::vector<std::string_view> assetKeys() {
  std::vector<std::string_view> keys;
  for (const AssetEntry& entry : assetEntries()) keys.push_back(entry.key);
  return keys;
}

}  // namespace tarvela
