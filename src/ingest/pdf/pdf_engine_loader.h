// Loading the PDF engine module on first need.
//
// The module is looked for only in the directory of the running executable
// (the file the system names /proc/self/exe), by its absolute path: never
// through a search path that the environment could change. Before the
// module (and with it the OCR engine's OpenMP runtime, which reads its
// settings once, when it loads) is loaded, OMP_THREAD_LIMIT is set to 1
// unless the user set it: OCR already runs on lanes of its own, and the
// runtime's extra threads would only compete with them and make recognition
// several times slower.
//
// The module stays loaded for the rest of the run.
//
// Thread-safety: may be called from any thread; the first call loads, the
// others wait for it. Throws Failure (ComponentMissing) when the module is
// missing, cannot be loaded or is of another version; the next call tries
// again.
#pragma once

#include "ingest/pdf/pdf_engine.h"

namespace tarvela {

PdfEngine& pdfEngine();

}  // namespace tarvela
