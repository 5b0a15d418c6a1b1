/*
 * Assembles one Session map for a joined batch. combinedBatchMap gathers entries and history but
 * leaves the joined record out of the history; committedBatchMap repeats that assembly and then
 * releases batch.map into the result.
 */
#include "app/desktop/batch_maps.h"

#include "mask/map_history.h"

namespace tarvela::desktop {

mask::SessionMap combinedBatchMap(const BatchResult& batch, const std::optional<mask::History>& committed,
                                  const std::vector<mask::SessionMap>& superseded) {
  const mask::SessionMap& joined = batch.map;
  mask::SessionMap combined;
  combined.version = joined.version;
  combined.entries = joined.entries;
  for (const auto& [placeholder, entry] : batch.runningEntries) {
    // On a shared placeholder the joined map's entry wins; the running entries only fill gaps.
    if (!combined.entries.contains(placeholder)) combined.entries.set(placeholder, entry);
  }
  combined.originals = committed;

  // commitReleased adds the current record of each released map: the joined
  // map's history records are handed over as such maps.
  std::vector<mask::SessionMap> records;
  if (joined.originals) {
    records.reserve(joined.originals->size());
    for (const auto& record : joined.originals->records()) {
      mask::SessionMap holder;
      holder.currentOriginal = *record;
      records.push_back(std::move(holder));
    }
  }
  std::vector<const mask::SessionMap*> released;
  // Addresses are taken once records is complete, because a vector that grows can move its
  // elements and leave earlier pointers dangling.
  for (const auto& holder : records) released.push_back(&holder);
  for (const auto& map : superseded) released.push_back(&map);
  mask::SessionMap result = mask::commitReleased(combined, released);
  // combined went in without a current record, so the joined one is put on the result afterwards.
  result.currentOriginal = joined.currentOriginal;
  return result;
}

mask::SessionMap committedBatchMap(const BatchResult& batch, const std::optional<mask::History>& committed,
                                   const std::vector<mask::SessionMap>& superseded) {
  const mask::SessionMap combined = combinedBatchMap(batch, committed, superseded);
  return mask::commitReleased(combined, {&batch.map});
}

}  // namespace tarvela::desktop
