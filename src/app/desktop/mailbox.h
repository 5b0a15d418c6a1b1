// A one-way channel from worker threads to an object on the GUI thread.
//
// A worker posts a function; it runs later on the receiver's thread, in the
// receiver's event loop. Once the mailbox is closed (its owner is going
// away), posts are dropped, so a worker that finishes after its screen was
// destroyed never touches freed state and never blocks the GUI waiting.
//
// Thread-safety: post() may be called from any thread; close() from the
// receiver's thread. Never throws.
#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <functional>
#include <memory>

namespace tarvela::desktop {

class Mailbox {
 public:
  explicit Mailbox(QObject* receiver) : receiver_(receiver) {}

  void post(std::function<void()> function) {
    QMutexLocker lock(&mutex_);
    if (receiver_) QMetaObject::invokeMethod(receiver_, std::move(function), Qt::QueuedConnection);
  }
  void close() {
    QMutexLocker lock(&mutex_);
    receiver_ = nullptr;
  }

 private:
  QMutex mutex_;
  QObject* receiver_;
};

using MailboxPtr = std::shared_ptr<Mailbox>;

}  // namespace tarvela::desktop
