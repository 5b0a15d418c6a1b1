// Loading the PDF engine module on first need.
//
// The module is looked for only relative to the directory of the running
// executable (the file the system names /proc/self/exe, symbolic links
// resolved): beside it, as in the build folder, or in the installed layout's
// module folder (../lib/<architecture>/tarvela/ from bin/). It is loaded by
// absolute path, never through a search path that the environment could
// change. The programs set the OCR engine's thread limit at start
// (ingest/ocr/single_threaded_ocr.h); loading changes no environment, since
// it may run on any thread.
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
