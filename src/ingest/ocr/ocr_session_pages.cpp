// The work of an OCR session: rendering and recognising pages on the engine
// instances. Part of the PDF engine module; the session's construction and
// end (ocr_session.cpp) stay light.
#include "ingest/ocr/ocr_session.h"

#include <algorithm>
#include <cmath>

#include "core/failure.h"
#include "ingest/ocr/ocr_lanes.h"

namespace tarvela {
namespace {

constexpr double kTargetWidth = 1400;
constexpr double kLargestScale = 4;
// Pages larger than this (in pixels, once enlarged) are refused rather than
// drawn: no real page comes near it.
constexpr double kLargestImagePixels = 100'000'000;

int roundUp(double pixels) noexcept {
  // A product such as 595 * (1400 / 595) may land a hair above the integer.
  return static_cast<int>(std::ceil(pixels - 1e-6));
}

}  // namespace

RenderPlan renderPlan(PageSize size) noexcept {
  if (!(size.width > 0) || !(size.height > 0)) return {};
  double scale = std::min(kLargestScale, kTargetWidth / size.width);
  double width = size.width * scale;
  double height = size.height * scale;
  if (width * height > kLargestImagePixels) return {};
  return RenderPlan{scale, std::max(1, roundUp(width)), std::max(1, roundUp(height))};
}

void OcrSession::start(const std::vector<int>& pageNumbers, int totalPages) {
  const int count = static_cast<int>(pageNumbers.size());
  {
    std::lock_guard lock(callbackMutex_);
    if (onStart_) onStart_(count, totalPages);
  }
  if (signal_.stop_requested()) throw Failure::ocrCancelled();
  stopOnCancel_.emplace(signal_, std::function<void()>([] { stopOcr(); }));
  std::lock_guard lock(callbackMutex_);
  done_ = 0;
  if (onProgress_) onProgress_(0, count);
}

std::u16string OcrSession::page(const OcrPage& page, int index, int count) {
  if (signal_.stop_requested()) throw Failure::ocrCancelled();
  const int lane = index % lanes_;
  std::optional<EngineLease> lease;
  try {
    lease.emplace(acquireEngine(lane, signal_));
  } catch (const Failure& failure) {
    // A lane whose instance cannot be created falls back to lane 0.
    if (failure.kind() == FailureKind::OcrCancelled || lane == 0) throw;
    lease.emplace(acquireEngine(0, signal_));
  }

  std::u16string text;
  RenderPlan plan = renderPlan(page.size());
  if (plan.width > 0) {
    RgbImage image = page.render(plan.scale, plan.width, plan.height);
    int dotsPerInch = static_cast<int>(std::lround(72 * plan.scale));
    text = lease->engine().recognise(image, dotsPerInch, signal_);
  }
  lease.reset();

  std::lock_guard lock(callbackMutex_);
  ++done_;
  if (onProgress_) onProgress_(done_, count);
  return text;
}

}  // namespace tarvela
