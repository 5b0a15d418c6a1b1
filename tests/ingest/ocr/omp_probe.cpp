// Prints the OpenMP thread limit it ends up with and its arguments, for the
// test of ensureSingleThreadedOcr.
#include <cstdio>
#include <cstdlib>

#include "ingest/ocr/single_threaded_ocr.h"

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  const char* limit = std::getenv("OMP_THREAD_LIMIT");
  std::printf("%s", limit ? limit : "(unset)");
  for (int i = 1; i < argc; ++i) std::printf("|%s", argv[i]);
  return 0;
}
