// CPU time of the calling thread, for benchmarks that compare steps run in
// one process (wall time on this shared machine swings too much).
#pragma once

#include <time.h>

namespace tarvela::bench {

inline double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds spent running `f`.
template <class F>
double seconds(F&& f) {
  const double start = cpuSeconds();
  f();
  return cpuSeconds() - start;
}

}  // namespace tarvela::bench
