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

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <functional>
#include <memory>

#include "app/desktop/worker.h"

namespace tarvela::desktop {

class Mailbox {
 public:
  // REQUIRES: called on the receiver's thread.
  explicit Mailbox(QObject* receiver) : postman_(new Postman(receiver)) {}

  void post(std::function<void()> function) {
    QMutexLocker lock(&mutex_);
    if (!postman_) return;
    auto* delivery = new Delivery(std::move(function));
    announceHandOff(delivery);
    QCoreApplication::postEvent(postman_, delivery);
  }
  void close() {
    QMutexLocker lock(&mutex_);
    postman_ = nullptr;
  }

 private:
  // One posted function, delivered as an event.
  class Delivery final : public QEvent {
   public:
    static QEvent::Type kind() {
      static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
      return type;
    }
    explicit Delivery(std::function<void()> function) : QEvent(kind()), function_(std::move(function)) {}
    void run() { function_(); }

   private:
    std::function<void()> function_;
  };

  // Runs deliveries on the receiver's thread; a child of the receiver, so
  // deliveries still queued when it goes away are dropped with it.
  class Postman final : public QObject {
   public:
    explicit Postman(QObject* receiver) : QObject(receiver) {}
    bool event(QEvent* event) override {
      if (event->type() != Delivery::kind()) return QObject::event(event);
      receiveHandOff(event);
      static_cast<Delivery*>(event)->run();
      return true;
    }
  };

  QMutex mutex_;
  QObject* postman_;
};

using MailboxPtr = std::shared_ptr<Mailbox>;

}  // namespace tarvela::desktop
