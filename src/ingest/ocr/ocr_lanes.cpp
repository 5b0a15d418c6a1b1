#include "ingest/ocr/ocr_lanes.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/failure.h"

namespace tarvela {

// One lane's instance and who holds it. `retired` marks a slot that stopOcr()
// took out of the list: its instance is destroyed once it is released.
struct EngineLease::Slot {
  std::mutex mutex;
  std::condition_variable_any released;
  bool busy = false;
  bool retired = false;
  std::unique_ptr<OcrEngine> engine;
};

namespace {

using Slot = EngineLease::Slot;

std::mutex listMutex;
std::vector<std::shared_ptr<Slot>> slots;

std::shared_ptr<Slot> slotOf(int lane) {
  std::lock_guard lock(listMutex);
  while (slots.size() <= static_cast<size_t>(lane)) slots.push_back(std::make_shared<Slot>());
  return slots[static_cast<size_t>(lane)];
}

// Gives up a slot, handing back the instance when the slot was retired (the
// caller destroys it outside the lock).
std::unique_ptr<OcrEngine> release(Slot& slot) {
  std::unique_ptr<OcrEngine> retiredEngine;
  {
    std::lock_guard lock(slot.mutex);
    slot.busy = false;
    if (slot.retired) retiredEngine = std::move(slot.engine);
  }
  slot.released.notify_all();
  return retiredEngine;
}

}  // namespace

EngineLease::~EngineLease() {
  if (slot_) release(*slot_);
}

EngineLease acquireEngine(int lane, std::stop_token stop) {
  std::shared_ptr<Slot> slot = slotOf(lane);
  {
    std::unique_lock lock(slot->mutex);
    if (!slot->released.wait(lock, stop, [&] { return !slot->busy; })) throw Failure::ocrCancelled();
    slot->busy = true;
    if (slot->engine) return EngineLease(slot, *slot->engine);
  }
  // Created outside the lock; `busy` keeps other users waiting meanwhile.
  std::unique_ptr<OcrEngine> created;
  try {
    created = std::make_unique<OcrEngine>();
  } catch (...) {
    release(*slot);
    throw;
  }
  std::lock_guard lock(slot->mutex);
  slot->engine = std::move(created);
  return EngineLease(slot, *slot->engine);
}

bool engineExists(int lane) {
  std::shared_ptr<Slot> slot = slotOf(lane);
  std::lock_guard lock(slot->mutex);
  return slot->engine != nullptr && !slot->retired;
}

void stopOcr() noexcept {
  std::vector<std::shared_ptr<Slot>> old;
  {
    std::lock_guard lock(listMutex);
    old.swap(slots);
  }
  for (const std::shared_ptr<Slot>& slot : old) {
    std::unique_ptr<OcrEngine> idle;
    {
      std::lock_guard lock(slot->mutex);
      slot->retired = true;
      if (!slot->busy) idle = std::move(slot->engine);
    }
    slot->released.notify_all();
  }
}

}  // namespace tarvela
