#include "cli/interrupt.h"

#include <pthread.h>
#include <signal.h>

namespace tarvela::cli {

namespace {

sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGUSR1);  // wakes the watcher when the guard ends
  return set;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  sigset_t set = interruptSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::thread([this, set] {
    int signal = 0;
    sigwait(&set, &signal);
    if (signal == SIGINT) source_.request_stop();
  });
}

InterruptGuard::~InterruptGuard() {
  pthread_kill(watcher_.native_handle(), SIGUSR1);
  watcher_.join();
  // A Ctrl-C taken during the work has done its job; later ones end the process as usual.
  sigset_t set = interruptSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace tarvela::cli
