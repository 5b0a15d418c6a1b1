// OcrSession: the recognition of the scanned pages of one document.
//
// The PDF reader announces the pages it wants recognised with start(), asks
// for the text of each with page() (from up to lanes() threads at once) and
// closes the session with end(). The session renders each page at about
// 1,400 pixels wide (enlarged at most 4 times), runs the engine instance of
// the page's lane on it, and reports progress after every finished page.
//
// Cancellation: the document's stop token. Once it is requested, page() and
// every wait inside it fail with Failure (OcrCancelled, "OCR annullato."),
// the recognition in progress stops promptly, and, if the session is active,
// every engine instance is terminated (stopOcr), so the next document starts
// with fresh instances. A cancelled session never becomes active again.
//
// Callbacks run on the threads that call start() and page(), one at a time
// (never concurrently), progress in the order pages finish. A callback may
// throw; the failure passes to the caller.
//
// Creating, passing and ending a session loads nothing; start() and page()
// run inside the PDF engine module (see ingest/pdf/pdf_engine.h), which
// calls them.
//
// Thread-safety: page() may be called concurrently; start() and end() by the
// thread that owns the session.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ingest/ocr/ocr_lanes.h"
#include "ingest/ocr/ocr_page.h"

namespace tarvela {

class OcrSession {
 public:
  using StartCallback = std::function<void(int pagesToRecognise, int totalPages)>;
  using ProgressCallback = std::function<void(int done, int pagesToRecognise)>;

  // `lanes` is the number of pages recognised at once; the program uses
  // OCR_LANES (ocrLanes()), tests may ask for more.
  OcrSession(std::stop_token signal, StartCallback onStart, ProgressCallback onProgress, int lanes = ocrLanes());
  ~OcrSession();
  OcrSession(const OcrSession&) = delete;
  OcrSession& operator=(const OcrSession&) = delete;

  // Announces the 1-based numbers of the pages to recognise. Calls
  // onStart(count, totalPages) (whose failure passes unchanged), fails with
  // OcrCancelled when the signal has fired, then activates the session and
  // reports progress 0 of count.
  void start(const std::vector<int>& pageNumbers, int totalPages);

  // The recognised text of one page; `index` is its position in the list
  // given to start(), `count` the length of that list. Throws Failure:
  // OcrCancelled; ComponentMissing when no engine instance can be created;
  // Message when recognition fails; whatever rendering the page throws.
  std::u16string page(const OcrPage& page, int index, int count);

  // The number of pages that may be recognised at once.
  int lanes() const noexcept { return lanes_; }

  // Ends the session; engine instances stay alive for the next document.
  void end() noexcept;

 private:
  std::stop_token signal_;
  StartCallback onStart_;
  ProgressCallback onProgress_;
  int lanes_;
  std::mutex callbackMutex_;
  int done_ = 0;
  // Present while the session is active: terminates the instances when the
  // signal fires.
  std::optional<std::stop_callback<std::function<void()>>> stopOnCancel_;
};

// How a page is enlarged for recognition: the scale that makes it 1,400
// pixels wide, at most 4, and the image size that results (rounded up).
struct RenderPlan {
  double scale = 0;
  int width = 0;
  int height = 0;
};
RenderPlan renderPlan(PageSize size) noexcept;

}  // namespace tarvela
