#include "ingest/ocr/single_threaded_ocr.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace tarvela {

void ensureSingleThreadedOcr(int argc, char** argv) noexcept {
  if (getenv("OMP_THREAD_LIMIT") != nullptr) return;
  if (setenv("OMP_THREAD_LIMIT", "1", 1) != 0) return;
  // RTLD_NOLOAD only looks among the libraries already in the process; it
  // never loads one.
  void* runtime = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (runtime == nullptr || argc < 1 || argv == nullptr) return;
  dlclose(runtime);
  execv("/proc/self/exe", argv);
  // The restart failed: carry on in this process.
}

}  // namespace tarvela
