// Keeping the OCR engine's parallel loops to one thread in a program that
// loads the OpenMP runtime at start.
//
// The OCR engine parallelises its inner loops with OpenMP. On a desktop
// machine with few cores, and with OCR already spread over lanes, those
// threads compete with each other and make recognition several times slower.
// The runtime reads its limit from the environment once, when it is loaded:
// normally with the OCR engine, on the first PDF. The environment may only be
// changed while the program has one thread, so every program sets the limit
// first thing in main(). Some programs get the runtime at start through
// another library (the desktop program through Qt's hashing library): for
// them the limit must be in the environment before the program is loaded, so
// they restart themselves.
//
// Thread-safety: call first thing in main(), before any thread starts.
#pragma once

namespace tarvela {

// Sets OMP_THREAD_LIMIT to 1 unless the user chose a limit. When the OpenMP
// runtime was already loaded without a limit, also replaces the process with
// a fresh run of the same program and arguments (returns only if that fails,
// in which case the program goes on, with slower OCR). `argv` is main's,
// ending in nullptr.
void ensureSingleThreadedOcr(int argc, char** argv) noexcept;

}  // namespace tarvela
