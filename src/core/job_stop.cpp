/*
 * Keeps a thread-local pointer to the innermost scope's token, so nested scopes must end in
 * reverse order of creation to restore it.
 */
#include "core/job_stop.h"

namespace tarvela {
namespace {

thread_local const std::stop_token* currentStop = nullptr;

}  // namespace

JobStopScope::JobStopScope(std::stop_token stop) noexcept : stop_(std::move(stop)), previous_(currentStop) {
  currentStop = &stop_;
}

JobStopScope::~JobStopScope() { currentStop = previous_; }

void stopPoint() {
  if (currentStop != nullptr && currentStop->stop_requested()) throw JobStopped();
}

}  // namespace tarvela
