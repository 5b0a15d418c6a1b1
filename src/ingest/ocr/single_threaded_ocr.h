// Keeping the OCR engine's parallel loops to one thread.
//
// The system's OCR engine parallelises its inner loops with OpenMP. On a
// desktop machine with few cores, and with OCR already spread over lanes,
// those threads compete with each other and make recognition several times
// slower. The OpenMP runtime reads its limit only from the environment, once,
// when the program is loaded, so the program sets OMP_THREAD_LIMIT=1 and
// restarts itself before doing anything else (on Linux, where the
// system engine is built with OpenMP; elsewhere this does nothing).
//
// Thread-safety: call first thing in main(), before any thread starts.
#pragma once

namespace tarvela {

// When OMP_THREAD_LIMIT is not set: sets it to 1 and replaces the process
// with a fresh run of the same program and arguments (returns only if that
// fails, in which case the program goes on, slower). When it is set (by the
// restart or by the user), does nothing. `argv` is main's, ending in nullptr.
void ensureSingleThreadedOcr(int argc, char** argv) noexcept;

}  // namespace tarvela
