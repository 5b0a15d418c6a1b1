// Prints the OpenMP thread limit in its environment after
// ensureSingleThreadedOcr and its arguments. Built twice: with the OpenMP
// runtime loaded at start (WITH_RUNTIME: it must restart with the limit, and
// also prints the limit the runtime took) and without (it must not restart).
#include <cstdio>
#include <cstdlib>

#include "ingest/ocr/single_threaded_ocr.h"

#ifdef WITH_RUNTIME
extern "C" int omp_get_thread_limit();
#endif

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  const char* limit = std::getenv("OMP_THREAD_LIMIT");
  std::printf("%s", limit ? limit : "(unset)");
#ifdef WITH_RUNTIME
  std::printf("/%d", omp_get_thread_limit());
#endif
  for (int i = 1; i < argc; ++i) std::printf("|%s", argv[i]);
  return 0;
}
