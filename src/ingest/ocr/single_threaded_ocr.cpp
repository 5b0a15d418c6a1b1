#include "ingest/ocr/single_threaded_ocr.h"

#ifdef __linux__
#include <stdlib.h>
#include <unistd.h>
#endif

namespace tarvela {

void ensureSingleThreadedOcr(int argc, char** argv) noexcept {
#ifdef __linux__
  if (getenv("OMP_THREAD_LIMIT") != nullptr || argc < 1 || argv == nullptr) return;
  if (setenv("OMP_THREAD_LIMIT", "1", 1) != 0) return;
  execv("/proc/self/exe", argv);
  // The restart failed: carry on in this process.
#else
  (void)argc;
  (void)argv;
#endif
}

}  // namespace tarvela
