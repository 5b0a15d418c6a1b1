/*
 * Runs the text recognition on pages generated as PDF, from the choice of drawing size up to
 * reading a whole document over two lanes. A session is started with the pages to recognise,
 * handles them and is ended; its callbacks record the start and the progress, and a stop token
 * cancels it. Engine instances outlive a session and are shared between tests, so tests that look
 * at them depend on what ran before or clear them first. Pages with known words are drawn by the
 * PDF reader, and most checks look for those words inside the recognised text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../pdf/test_pdf.h"
#include "core/failure.h"
#include "core/utf.h"
#include "ingest/ocr/ocr_lanes.h"
#include "ingest/ocr/ocr_session.h"
#include "ingest/pdf/pdf_engine.h"

namespace tarvela {
namespace {

using testing::buildPdf;
using testing::TestPage;
using testing::textAt;

// A page of the given PDF, drawn by the PDF reader; optionally runs a hook
// once the page is drawn.
class DocumentPage final : public OcrPage {
 public:
  // Keeps only a reference, so the document must outlive the page.
  DocumentPage(const PdfDocument& document, std::function<void()> afterRender = nullptr)
      : document_(document), afterRender_(std::move(afterRender)) {}
  // Page 0 is used throughout, so a document given here needs just one page.
  PageSize size() const override { return document_.pageSize(0); }
  RgbImage render(double scale, int width, int height) const override {
    ++renders;
    RgbImage image = document_.renderPage(0, scale, width, height);
    // Runs on the thread that draws, before the image is handed back, so the hook has to return
    // quickly.
    if (afterRender_) afterRender_();
    return image;
  }
  // Counts drawings, to show that a refused page was not drawn at all; mutable because render is
  // const.
  mutable int renders = 0;

 private:
  const PdfDocument& document_;
  std::function<void()> afterRender_;
};

// At 420 points wide the page is enlarged by 1400 / 420, about 3.3 times, below the limit of 4.
TestPage minutesPage() {
  TestPage page;
  page.width = 420;
  page.height = 120;
  page.content = textAt(20, 80, "Verbale di assemblea ordinaria", 20) + textAt(20, 40, "Seduta del 9 aprile 2024", 20);
  return page;
}

// A full page of text, long enough to recognise that a cancellation lands
// while the engine is reading it.
TestPage fullPage() {
  TestPage page;
  for (int line = 0; line < 45; ++line) {
    page.content += textAt(50, 800 - 17 * line, "Il condomino chiede chiarimenti sulla manutenzione dell'ascensore " +
                                                    std::to_string(line));
  }
  return page;
}

// The page as a scan: an image of it and no text.
TestPage scanOf(const TestPage& original) {
  // The PDF text is declared before the document opened from it, so it is destroyed after it.
  PdfReader reader;
  std::string pdf = buildPdf({original});
  PdfDocument document = reader.open(pdf);
  // Two pixels per point: a page of 420 by 120 becomes an image of 840 by 240.
  const double scale = 2;
  TestPage scan;
  scan.width = original.width;
  scan.height = original.height;
  scan.imageWidth = static_cast<int>(original.width * scale);
  scan.imageHeight = static_cast<int>(original.height * scale);
  RgbImage rgb = document.renderPage(0, scale, scan.imageWidth, scan.imageHeight);
  for (int y = 0; y < rgb.height; ++y) {
    // One of the three bytes of a pixel is enough, because black text on white has equal channels.
    // Rows are reached through the stride, which need not equal three times the width.
    for (int x = 0; x < rgb.width; ++x) scan.imageGrey += static_cast<char>(rgb.pixels[y * rgb.stride + x * 3]);
  }
  scan.content = testing::imageCovering(scan.width, scan.height);
  return scan;
}

// The scale is 1400 divided by the width, capped at 4, and partial pixels round up: for A4, 842 *
// 1400 / 595 is about 1981.2 and gives 1982, and a height of 0.1 still gives one pixel. A page
// with a zero or negative side yields an empty plan.
TEST(RenderPlan, EnlargesToAbout1400PixelsAtMost4Times) {
  struct Case {
    PageSize size;
    double scale;
    int width;
    int height;
  };
  const Case cases[] = {
      {{595, 842}, 1400.0 / 595, 1400, 1982},  // A4: exactly 1,400 wide
      {{300, 200}, 4, 1200, 800},              // small page: at most 4 times
      {{350, 100}, 4, 1400, 400},
      {{2800, 1000}, 0.5, 1400, 500},          // large page: reduced
      {{612.5, 0.1}, 1400 / 612.5, 1400, 1},
      {{0, 842}, 0, 0, 0},                     // nothing to draw
      {{595, -1}, 0, 0, 0},
      {{14400, 14400}, 1400.0 / 14400, 1400, 1400},
  };
  for (const Case& c : cases) {
    RenderPlan plan = renderPlan(c.size);
    EXPECT_DOUBLE_EQ(plan.scale, c.scale) << c.size.width << "x" << c.size.height;
    EXPECT_EQ(plan.width, c.width) << c.size.width << "x" << c.size.height;
    EXPECT_EQ(plan.height, c.height) << c.size.width << "x" << c.size.height;
  }
  // A long strip alone is no reason to refuse: 40 by 57,600 pixels is allowed, and only the far
  // larger one below gives an empty plan.
  EXPECT_EQ(renderPlan({10, 14400}).height, 57600);
  EXPECT_EQ(renderPlan({1, 30'000'000}).width, 0) << "a strip of 4 x 120,000,000 pixels is refused";
}

// Shows the order inside start: the start callback runs first and may refuse by throwing, then the
// stop request is checked, and only after that is progress reported.
TEST(OcrSession, FailsBeforeAnyWorkWhenStoppedOrRefused) {
  std::stop_source stop;
  std::vector<std::string> calls;
  OcrSession session(
      stop.get_token(), [&](int pages, int total) { calls.push_back("start " + std::to_string(pages) + "/" + std::to_string(total)); },
      [&](int done, int pages) { calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(pages)); });

  // A refusal by onStart passes unchanged.
  OcrSession refusing(stop.get_token(), [](int, int total) {
    // 501 pages exceed the limit of 500 chosen here, so the exception has to come out of start
    // itself.
    if (total > 500) throw Failure::inputTooLarge("pages");
  }, nullptr);
  EXPECT_THROW(refusing.start({1}, 501), Failure);

  stop.request_stop();
  try {
    session.start({1, 2}, 2);
    FAIL() << "a cancelled session started";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OcrCancelled);
    EXPECT_EQ(failure.message(), "OCR annullato.");
  }
  // The start was announced, but no "progress 0/2" followed, because the stop was noticed in
  // between.
  EXPECT_EQ(calls, std::vector<std::string>{"start 2/2"});

  PdfReader reader;
  std::string pdf = buildPdf({minutesPage()});
  PdfDocument document = reader.open(pdf);
  DocumentPage page(document);
  // A page asked for after the stop must fail before it is drawn, since drawing would be wasted
  // work.
  EXPECT_THROW(session.page(page, 0, 1), Failure);
  EXPECT_EQ(page.renders, 0);
}

TEST(OcrSession, RecognisesItalianAndReportsProgress) {
  PdfReader reader;
  std::string pdf = buildPdf({minutesPage()});
  PdfDocument document = reader.open(pdf);
  DocumentPage page(document);

  std::stop_source stop;
  std::vector<std::string> calls;
  OcrSession session(
      stop.get_token(), [&](int pages, int total) { calls.push_back("start " + std::to_string(pages) + "/" + std::to_string(total)); },
      [&](int done, int pages) { calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(pages)); });
  EXPECT_EQ(session.lanes(), ocrLanes());
  // One page to recognise out of seven, hence "start 1/7", while progress counts only the one
  // page.
  session.start({3}, 7);
  std::string text = toUtf8(session.page(page, 0, 1));
  session.end();

  EXPECT_NE(text.find("Verbale di assemblea ordinaria"), std::string::npos) << text;
  EXPECT_NE(text.find("9 aprile 2024"), std::string::npos) << text;
  EXPECT_EQ(calls, (std::vector<std::string>{"start 1/7", "progress 0/1", "progress 1/1"}));
  EXPECT_TRUE(engineExists(0)) << "the instance is kept for the next document";
  // The order of the languages is part of the check: Italian comes first.
  EXPECT_EQ(acquireEngine(0, {}).engine().languages(), (std::vector<std::string>{"ita", "eng"}));
}

// Cancels from a second thread while the engine is reading, then shows that a new session works
// after the instances were terminated.
TEST(OcrSession, CancellingStopsRecognitionAndTheNextDocumentWorks) {
  PdfReader reader;
  std::string full = buildPdf({fullPage()});
  PdfDocument fullDocument = reader.open(full);

  std::stop_source stop;
  // Declared after the stop source it refers to, so it is joined before that source is destroyed.
  std::jthread canceller;
  int progress = 0;
  DocumentPage page(fullDocument, [&] {
    // Once the page is drawn, the engine starts reading it: cancel then.
    canceller = std::jthread([&stop] {
      // Gives the engine time to begin. Recognition must take longer than this, or the page would
      // finish and the test would fail, which is why the page is full of text.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop.request_stop();
    });
  });
  OcrSession session(stop.get_token(), nullptr, [&](int done, int) { progress = done; });
  session.start({1}, 1);
  auto began = std::chrono::steady_clock::now();
  try {
    session.page(page, 0, 1);
    FAIL() << "recognition went on after cancellation";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OcrCancelled);
  }
  auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Printed for information only; no limit on the time is checked.
  std::printf("cancelled page returned after %.2f s (stop requested at 0.3 s)\n", took);
  session.end();
  // Start already reports 0, so the value stays 0 unless the cancelled page is counted.
  EXPECT_EQ(progress, 0) << "a cancelled page was counted as done";
  EXPECT_FALSE(engineExists(0)) << "cancellation terminates the engine instances";

  // The next document creates its instance again and works normally.
  std::string small = buildPdf({minutesPage()});
  PdfDocument smallDocument = reader.open(small);
  DocumentPage next(smallDocument);
  // The source is gone at the end of this statement, so a stop can no longer be requested for this
  // session.
  OcrSession nextSession(std::stop_source().get_token(), nullptr, nullptr);
  nextSession.start({1}, 1);
  EXPECT_NE(toUtf8(nextSession.page(next, 0, 1)).find("Verbale"), std::string::npos);
  nextSession.end();
}

// Only the scan and the short page are sent to recognition, which gives "start 2/3"; the first
// page has enough text of its own and is left out. For the short page recognition can at best find
// the same words, so the original text stays.
TEST(ExtractPdfPages, RecognisesThinPagesAndKeepsTheRicherText) {
  TestPage text;
  text.content = textAt(72, 760, "Condominio Residenza dei Platani, via Cairoli 27, Cremona");
  TestPage thin;  // 20 characters and nothing to recognise
  thin.content = textAt(72, 760, "Allegato 3 planimetria");
  std::string pdf = buildPdf({text, scanOf(minutesPage()), thin});

  PdfReader reader;
  std::stop_source stop;
  std::vector<std::string> calls;
  OcrSession session(
      stop.get_token(), [&](int pages, int total) { calls.push_back("start " + std::to_string(pages) + "/" + std::to_string(total)); },
      [&](int done, int pages) { calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(pages)); });
  std::vector<std::u16string> pages = readPdfPages(pdf, reader, &session, nullptr);

  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(toUtf8(pages[0]), "Condominio Residenza dei Platani, via Cairoli 27, Cremona");
  EXPECT_NE(toUtf8(pages[1]).find("Verbale di assemblea ordinaria"), std::string::npos) << toUtf8(pages[1]);
  // Trimming the result again must change nothing.
  EXPECT_EQ(toUtf8(pages[1]), toUtf8(trimWhiteSpace(pages[1]))) << "OCR text is trimmed";
  EXPECT_EQ(toUtf8(pages[2]), "Allegato 3 planimetria") << "an OCR text that is not richer is discarded";
  EXPECT_EQ(calls, (std::vector<std::string>{"start 2/3", "progress 0/2", "progress 1/2", "progress 2/2"}));
}

// The lane count of 2 is passed explicitly, so the test does not depend on the session's default
// number of lanes.
TEST(ExtractPdfPages, SpreadsScannedPagesOverTheLanes) {
  auto scanSaying = [](const std::string& words) {
    TestPage page;
    page.width = 420;
    page.height = 80;
    page.content = textAt(20, 35, words, 20);
    return scanOf(page);
  };
  PdfReader reader;
  // Instances left by earlier tests would make the checks for a second instance meaningless.
  stopOcr();  // start from no instances

  // A single scanned page never creates the second instance.
  std::string single = buildPdf({scanSaying("Verbale della seduta")});
  OcrSession one(std::stop_source().get_token(), nullptr, nullptr, 2);
  EXPECT_NE(toUtf8(readPdfPages(single, reader, &one, nullptr)[0]).find("Verbale"), std::string::npos);
  // With two lanes allowed but one page to read, the second instance must not be created.
  EXPECT_FALSE(engineExists(1));

  std::string three = buildPdf({scanSaying("Primo punto all'ordine del giorno"), scanSaying("Secondo punto del verbale"),
                                scanSaying("Terzo punto e chiusura della seduta")});
  std::vector<int> progress;
  // The vector has no lock, so the test relies on progress calls coming one at a time, in rising
  // order, whichever lane finishes first.
  OcrSession session(std::stop_source().get_token(), nullptr, [&](int done, int) { progress.push_back(done); }, 2);
  std::vector<std::u16string> pages = readPdfPages(three, reader, &session, nullptr);
  ASSERT_EQ(pages.size(), 3u);
  // Results must stand in document order, even if a later page was finished earlier.
  EXPECT_NE(toUtf8(pages[0]).find("Primo punto"), std::string::npos) << toUtf8(pages[0]);
  EXPECT_NE(toUtf8(pages[1]).find("Secondo punto"), std::string::npos) << toUtf8(pages[1]);
  EXPECT_NE(toUtf8(pages[2]).find("Terzo punto"), std::string::npos) << toUtf8(pages[2]);
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(engineExists(1)) << "the second lane had no instance of its own";
}

}  // namespace
}  // namespace tarvela
