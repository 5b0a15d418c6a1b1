// The Session map of a batch view, made from the joined batch.
//
// The combined map is what the frame holds while the batch is on screen: the
// joined map's entries, then the entries every run of the batch numbered
// (so a value left in clear by review still has its entry), the history as
// last committed with the joined map's own records added, and the joined
// text's record as the current one. Superseded maps (the files' maps before
// an edit) join the history too, so every text that was shown stays
// restorable.
//
// committedBatchMap is the commit before anything leaves: the combined map
// with the joined record and the superseded records in its history.
//
// Errors: Failure OriginalHistoryFull when the history would pass its limits
// (see mask/map_history.h).
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <vector>

#include "app/batch.h"
#include "mask/session_map.h"

namespace tarvela::desktop {

mask::SessionMap combinedBatchMap(const BatchResult& batch, const std::optional<mask::History>& committed,
                                  const std::vector<mask::SessionMap>& superseded);

mask::SessionMap committedBatchMap(const BatchResult& batch, const std::optional<mask::History>& committed,
                                   const std::vector<mask::SessionMap>& superseded);

}  // namespace tarvela::desktop
