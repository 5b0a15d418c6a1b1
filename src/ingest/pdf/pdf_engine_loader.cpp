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
// it cannot be found. The system resolves symbolic links in this name, so a
// program started through a link finds the folder of the real file.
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

// The module's path: beside the executable (the build folder), else in the
// installed layout's module folder relative to it (see cmake/Install.cmake).
// Empty when neither file exists.
std::string modulePath(const std::string& directory) {
  for (const std::string& candidate :
       {directory + TARVELA_PDF_ENGINE_FILE,
        directory + TARVELA_PDF_ENGINE_INSTALLED_DIR + "/" + TARVELA_PDF_ENGINE_FILE}) {
    if (access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return {};
}

PdfEngine* loadEngine() {
  std::string directory = executableDirectory();
  if (directory.empty() || directory.front() != '/') throw Failure::componentMissing(kComponent);
  const std::string path = modulePath(directory);
  if (path.empty()) throw Failure::componentMissing(kComponent);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
