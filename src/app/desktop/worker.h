// Running a step of the desktop program off the GUI thread.
//
// startWorker() hands a function to the application's thread pool. Qt's
// pool and event queue are not instrumented for ThreadSanitizer, so the
// hand-offs through them (the GUI thread's captures reaching the worker,
// and, through a Mailbox, the worker's outcome reaching the GUI thread) are
// announced to it here; in other builds the announcements compile to
// nothing.
//
// The pool's threads are joined when the application object ends (after its
// windows, whose controllers stop their jobs), not left running into the
// process's exit: a library's per-thread state (OpenSSL's) is then freed by
// its own thread, never while the library's exit handler frees it too.
//
// Thread-safety: startWorker() may be called from any thread.
#pragma once

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>
#include <functional>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace tarvela::desktop {

// Everything the sending thread did before announceHandOff(token) is seen
// by the thread that calls receiveHandOff(token) before touching what it
// received. `token` must be known to the receiver without reading shared
// memory (the address of the object Qt passes to it).
inline void announceHandOff([[maybe_unused]] const void* token) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(const_cast<void*>(token));
#endif
}
inline void receiveHandOff([[maybe_unused]] const void* token) noexcept {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(const_cast<void*>(token));
#endif
}

// How long the end of the application waits for the jobs still running.
inline constexpr int kWorkersExitWaitMs = 10'000;

// Runs `job` on a thread of the application's pool.
inline void startWorker(std::function<void()> job) {
  [[maybe_unused]] static const bool joinedAtExit = [] {
    qAddPostRoutine([] { QThreadPool::globalInstance()->waitForDone(kWorkersExitWaitMs); });
    return true;
  }();
  class Task final : public QRunnable {
   public:
    explicit Task(std::function<void()> job) : job_(std::move(job)) { setAutoDelete(true); }
    void run() override {
      receiveHandOff(this);
      job_();
    }

   private:
    std::function<void()> job_;
  };
  auto* task = new Task(std::move(job));
  announceHandOff(task);
  QThreadPool::globalInstance()->start(task);
}

}  // namespace tarvela::desktop
