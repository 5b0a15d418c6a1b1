// Starts as the programs do (setting the OCR thread limit first), loads the PDF
// engine through the public extraction call and prints what the loading test
// checks: whether the OpenMP runtime was already loaded before,
// OMP_THREAD_LIMIT afterwards, and the thread limit the runtime took
// ("0 1 1" when all is well and the user set no limit), or "missing" when
// the engine module cannot be loaded.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "core/failure.h"
#include "ingest/ocr/single_threaded_ocr.h"
#include "ingest/pdf/pdf_pages.h"

namespace {

// The OpenMP runtime, if this process has loaded it (nothing is loaded here).
void* openMpRuntime() { return dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD); }

}  // namespace

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  const bool loadedBefore = openMpRuntime() != nullptr;
  tarvela::PdfReader reader;
  try {
    tarvela::extractPdfPages("", reader, nullptr, nullptr);
  } catch (const tarvela::Failure& failure) {
    if (failure.kind() == tarvela::FailureKind::ComponentMissing) {
      std::printf("missing");
      return 0;
    }
  }
  const char* limit = std::getenv("OMP_THREAD_LIMIT");
  int runtimeLimit = -1;
  if (void* runtime = openMpRuntime()) {
    if (auto get = reinterpret_cast<int (*)()>(dlsym(runtime, "omp_get_thread_limit"))) runtimeLimit = get();
  }
  std::printf("%d %s %d", loadedBefore ? 1 : 0, limit ? limit : "(unset)", runtimeLimit);
  return 0;
}
