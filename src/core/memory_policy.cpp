#include "core/memory_policy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvela {

bool keepFreedMemoryForReuse() noexcept {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // Setting either value turns off the library's own adjustment of both, so both are set.
  bool heap = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
  bool kept = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
  return heap && kept;
#else
  return false;  // this C library has no such settings and keeps its own policy
#endif
}

}  // namespace tarvela
