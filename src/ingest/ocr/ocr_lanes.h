// The program-wide OCR engine instances, one per lane.
//
// OCR spreads the pages of a document over `ocrLanes()` lanes; each lane has
// its own engine instance, created on first use and kept for later
// documents. An instance recognises one page at a time: acquiring it waits
// while another page holds it. A creation that fails leaves the lane empty,
// so the next use tries again. `stopOcr()` terminates every instance (one that
// is recognising a page goes as soon as that page is released) and the next
// use creates it again.
//
// Thread-safety: every function may be called from any thread.
#pragma once

#include <memory>
#include <stop_token>

#include "ingest/ocr/ocr_engine.h"

namespace tarvela {

// OCR_LANES: 2 when the computer reports at least 4 logical processors,
// otherwise 1 (also when the count is unknown).
int ocrLanes() noexcept;

// Exclusive use of one lane's engine instance until destroyed.
class EngineLease {
 public:
  struct Slot;
  EngineLease(std::shared_ptr<Slot> slot, OcrEngine& engine) : slot_(std::move(slot)), engine_(&engine) {}
  EngineLease(EngineLease&&) noexcept = default;
  EngineLease& operator=(EngineLease&&) = delete;
  ~EngineLease();
  OcrEngine& engine() const noexcept { return *engine_; }

 private:
  std::shared_ptr<Slot> slot_;
  OcrEngine* engine_;
};

// The instance of `lane` (0-based), created if needed.
// Throws Failure: OcrCancelled when `stop` is requested while waiting for the
// instance; ComponentMissing when it cannot be created.
EngineLease acquireEngine(int lane, std::stop_token stop);

// True when the lane's instance exists (created and not terminated).
bool engineExists(int lane);

// Terminates every engine instance and empties the list.
void stopOcr() noexcept;

}  // namespace tarvela
