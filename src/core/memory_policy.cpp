#include "core/memory_policy.h"

#include <malloc.h>

namespace tarvela {

bool keepFreedMemoryForReuse() noexcept {
  // Setting either value turns off the library's own adjustment of both, so both are set.
  bool heap = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
  bool kept = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
  return heap && kept;
}

}  // namespace tarvela
