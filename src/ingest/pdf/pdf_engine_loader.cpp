#include "ingest/pdf/pdf_engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "core/failure.h"

namespace tarvela {
namespace {

constexpr char kComponent[] = "lettore PDF";

// The directory of the running executable, with a trailing "/"; empty when
// it cannot be found.
std::string executableDirectory() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  path.resize(slash + 1);
  return path;
}

PdfEngine* loadEngine() {
  std::string directory = executableDirectory();
  if (directory.empty() || directory.front() != '/') throw Failure::componentMissing(kComponent);
  void* module = dlopen((directory + TARVELA_PDF_ENGINE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw Failure::componentMissing(kComponent);
  auto entry = reinterpret_cast<PdfEngineEntry>(dlsym(module, kPdfEngineEntry));
  PdfEngine* engine = entry ? entry(kPdfEngineVersion) : nullptr;
  if (!engine) {
    dlclose(module);
    throw Failure::componentMissing(kComponent);
  }
  return engine;
}

}  // namespace

PdfEngine& pdfEngine() {
  static std::mutex mutex;
  static PdfEngine* engine = nullptr;
  std::lock_guard lock(mutex);
  if (!engine) engine = loadEngine();
  return *engine;
}

}  // namespace tarvela
