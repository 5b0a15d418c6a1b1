#include "core/memory_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvela {

bool keepFreedMemoryForReuse() noexcept {
#if defined(__GLIBC__)
  // Setting either value turns off the library's own adjustment of both, so both are set.
  bool heap = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
  bool kept = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
  return heap && kept;
#else
  return false;  // other C libraries keep their own policy
#endif
}

}  // namespace tarvela
