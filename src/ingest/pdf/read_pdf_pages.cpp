/*
 * Turns the bytes of a PDF into one text per page, with OCR for pages whose extracted text is
 * thin. readPdfPages opens the document, checks its page count, extracts the text and collects the
 * thin pages as candidates. When an OCR session is given, recognisePages shares the candidates
 * among threads that read the same document and write to different slots of the same page vector.
 * A recognised text replaces the extracted one only if it has more characters that are not white
 * space.
 */
#include "ingest/pdf/pdf_engine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "core/failure.h"

namespace tarvela {
namespace {

// One page of an open document, as the OCR session sees it.
class PdfOcrPage final : public OcrPage {
 public:
  PdfOcrPage(const PdfDocument& document, int index) : document_(document), index_(index) {}
  PageSize size() const override { return document_.pageSize(index_); }
  RgbImage render(double scale, int width, int height) const override {
    return document_.renderPage(index_, scale, width, height);
  }

 private:
  const PdfDocument& document_;
  int index_;
};

// Calls the session's end() however the OCR step finishes.
struct SessionEnd {
  OcrSession& session;
  ~SessionEnd() { session.end(); }
};

// Recognises the candidate pages (1-based numbers) on the session's lanes and
// keeps each OCR text that is richer than the page's extracted text.
void recognisePages(const PdfDocument& document, OcrSession& session, const std::vector<int>& candidates,
                    std::vector<std::u16string>& pages) {
  // Declared before start(), so that end() also runs when start() throws.
  SessionEnd end{session};
  session.start(candidates, document.pageCount());

  const int count = static_cast<int>(candidates.size());
  // At least one lane and at most one per candidate: 4 session lanes with 2 candidates give 2. The
  // calling thread is one of them.
  const int lanes = std::max(1, std::min(session.lanes(), count));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex failureMutex;
  std::exception_ptr failure;

  auto runLane = [&] {
    while (!failed.load()) {
      // The atomic counter gives each candidate to a single lane. After a failure the other lanes
      // finish the page in hand and take no more.
      const int i = next.fetch_add(1);
      if (i >= count) return;
      const int index = candidates[static_cast<size_t>(i)] - 1;
      try {
        std::u16string text = rejoinBrokenLines(trimWhiteSpace(session.page(PdfOcrPage(document, index), i, count)));
        // Each lane writes only its own page's slot.
        std::u16string& current = pages[static_cast<size_t>(index)];
        if (nonWhiteSpaceLength(text) > nonWhiteSpaceLength(current)) current = std::move(text);
      } catch (...) {
        // An exception that left a thread's function would end the program, so the first one is
        // kept for the calling thread to rethrow.
        std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        return;
      }
    }
  };

  {
    // The jthread destructors join at the end of this block; after it `failure` can be read
    // without the mutex.
    std::vector<std::jthread> others;
    for (int lane = 1; lane < lanes; ++lane) others.emplace_back(runLane);
    runLane();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::vector<std::u16string> pdfPageLines(const PdfDocument& document) {
  std::vector<std::u16string> pages;
  pages.reserve(static_cast<size_t>(document.pageCount()));
  for (int index = 0; index < document.pageCount(); ++index) {
    pages.push_back(pageTextFromFragments(document.pageFragments(index)));
  }
  return pages;
}

std::vector<std::u16string> readPdfPages(std::string_view bytes, PdfReader& reader, OcrSession* ocr,
                                         const std::function<void(int pageCount)>& checkPageCount) {
  PdfDocument document = reader.open(bytes);
  if (document.pageCount() > kMaxPdfPages) throw Failure::inputTooLarge("pages");
  if (checkPageCount) checkPageCount(document.pageCount());

  std::vector<std::u16string> pages = pdfPageLines(document);
  std::vector<int> candidates;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (isThinPage(pages[i])) candidates.push_back(static_cast<int>(i) + 1);
  }
  if (ocr && !candidates.empty()) recognisePages(document, *ocr, candidates, pages);
  return pages;
}

}  // namespace tarvela
