// Cooperative stopping of long computations on a worker thread.
//
// A worker that runs a job installs the job's stop token with JobStopScope
// for as long as the job runs. The long loops of the pipeline (every regular
// expression search, token counting, reduction, question mode, detection,
// masking) call stopPoint(), which throws JobStopped once that token has been
// requested, so a superseded job gives its worker back within milliseconds
// instead of running to its end.
//
// Outside a scope (the command-line program, tests, the GUI thread)
// stopPoint() never throws: pure functions keep their results and their
// error contracts. JobStopped is not a failure to show: whoever stopped the
// job has already discarded it.
//
// stopPoint() costs one thread-local read and, inside a scope, one atomic
// load: cheap enough to call every few thousand units of work.
//
// Thread-safety: a scope belongs to the thread that made it; scopes nest.
#pragma once

#include <exception>
#include <stop_token>

namespace tarvela {

// Thrown by stopPoint() when the job's stop token has been requested.
struct JobStopped final : std::exception {
  const char* what() const noexcept override { return "job stopped"; }
};

// Installs `stop` as the current thread's job stop token until destroyed
// (the previous one, if any, comes back then).
class JobStopScope {
 public:
  explicit JobStopScope(std::stop_token stop) noexcept;
  ~JobStopScope();
  JobStopScope(const JobStopScope&) = delete;
  JobStopScope& operator=(const JobStopScope&) = delete;

 private:
  std::stop_token stop_;
  const std::stop_token* previous_;
};

// Throws JobStopped when the current thread's job has been asked to stop.
void stopPoint();

// The same check for loops over many small steps: looks only every 4,096th
// value of `counter`.
inline void stopPointEvery(size_t counter) {
  if ((counter & 4095u) == 0) stopPoint();
}

}  // namespace tarvela
