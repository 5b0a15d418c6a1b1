// Keeping the OCR engine's parallel loops to one thread in a program that
// loads the OpenMP runtime at start.
//
// The OCR engine parallelises its inner loops with OpenMP. On a desktop
// machine with few cores, and with OCR already spread over lanes, those
// threads compete with each other and make recognition several times slower.
// The runtime reads its limit from the environment once, when it is loaded.
// Normally it comes with the OCR engine, on the first PDF, and the PDF engine
// loader sets OMP_THREAD_LIMIT=1 just before (see pdf_engine_loader.h). Some
// programs get the runtime at start through another library (the desktop
// program through Qt's hashing library): for them the limit must be in the
// environment before the program is loaded, so they restart themselves.
//
// Thread-safety: call first thing in main(), before any thread starts.
#pragma once

namespace tarvela {

// When the OpenMP runtime is already loaded and OMP_THREAD_LIMIT is not set:
// sets it to 1 and replaces the process with a fresh run of the same program
// and arguments (returns only if that fails, in which case the program goes
// on, with slower OCR). Otherwise does nothing. `argv` is main's, ending in
// nullptr.
void ensureSingleThreadedOcr(int argc, char** argv) noexcept;

}  // namespace tarvela
