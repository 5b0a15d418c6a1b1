// Ctrl-C handling for long work: while an InterruptGuard lives, SIGINT
// requests a stop on its stop source instead of killing the process, so that
// OCR ends cleanly (OcrCancelled) and nothing half-written is left behind.
//
// SIGINT is blocked in every thread and taken by a watcher thread with
// sigwait, so no work is done inside a signal handler.
#pragma once

#include <stop_token>
#include <thread>

namespace tarvela::cli {

class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  std::stop_token token() const { return source_.get_token(); }
  bool interrupted() const { return source_.stop_requested(); }

 private:
  std::stop_source source_;
  std::thread watcher_;
};

}  // namespace tarvela::cli
