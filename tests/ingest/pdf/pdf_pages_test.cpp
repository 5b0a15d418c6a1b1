/*
 * Builds PDFs in memory, or reads protected ones from the test data, and passes them through
 * extractPdfPages to check page text, page limits and failures. Text goes in as positioned runs in
 * shuffled order and must come out as lines in reading order, one string per page. Failures are
 * caught as Failure and compared by kind and message. Several tests use one PdfReader for many
 * files, so they also check that a file leaves nothing behind that spoils the next.
 */
#include "ingest/pdf/pdf_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/failure.h"
#include "core/utf.h"
#include "test_pdf.h"

namespace tarvela {
namespace {

using testing::buildPdf;
using testing::TestPage;
using testing::textAt;

// Binary mode keeps the PDF's bytes and offsets unchanged. A fixture that cannot be opened gives
// an empty string, not an error here.
std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/data/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Passes no OCR session, so the pages compared come from the PDF's own text. A Failure passes
// through to the caller.
std::vector<std::string> extract(PdfReader& reader, const std::string& bytes,
                                 const std::function<void(int)>& checkPageCount = nullptr) {
  std::vector<std::string> pages;
  for (const std::u16string& page : extractPdfPages(bytes, reader, nullptr, checkPageCount)) {
    pages.push_back(toUtf8(page));
  }
  return pages;
}

// A page of text drawn out of order: a line below first, a line made of two
// runs drawn right to left, a run 2 units below the title's baseline.
TestPage letterPage(int rotate = 0) {
  TestPage page;
  page.rotate = rotate;
  // The byte \xe8 is the WinAnsi code of the accented e, while the expected text holds the same
  // letter in UTF-8, so the font's encoding must be applied.
  page.content = textAt(72, 600, "Distinti saluti.") + textAt(300, 700, "Milano, 3 marzo") +
                 textAt(72, 700, "Gentile cliente,") + textAt(72, 760, "Oggetto: fornitura") +
                 textAt(250, 758, "n. 42 \xe8 confermata");
  return page;
}

const char* const kLetter = "Oggetto: fornitura n. 42 \u00e8 confermata\nGentile cliente, Milano, 3 marzo\nDistinti saluti.";

TEST(ExtractPdfPages, RebuildsLinesOfEveryPageInOrder) {
  TestPage empty;
  TestPage second;
  second.content = textAt(72, 700, "Seconda pagina");
  PdfReader reader;
  // The page without content sits in the middle: it must give an empty string in its place, or
  // later pages would shift to wrong numbers.
  std::vector<std::string> pages = extract(reader, buildPdf({letterPage(), empty, second}));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], kLetter);
  EXPECT_EQ(pages[1], "");
  EXPECT_EQ(pages[2], "Seconda pagina");
}

TEST(ExtractPdfPages, GroupsLinesInThePagesOwnSpaceWhenItIsRotated) {
  PdfReader reader;
  // Rotation changes how the page is shown but not the coordinates in its content, so each angle
  // must give the same text as the upright page.
  for (int rotate : {90, 180, 270}) {
    std::vector<std::string> pages = extract(reader, buildPdf({letterPage(rotate)}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], kLetter) << rotate;
  }
}

TEST(ExtractPdfPages, ChecksThePageCountBeforeReadingPages) {
  TestPage page;
  page.content = textAt(72, 700, "Pagina");
  PdfReader reader;

  int announced = 0;
  // 1,000 pages is the largest accepted count, and the callback receives it; one page more is
  // refused below.
  std::vector<std::string> pages = extract(reader, buildPdf(std::vector<TestPage>(1000, page)),
                                           [&](int count) { announced = count; });
  EXPECT_EQ(announced, 1000);
  EXPECT_EQ(pages.size(), 1000u);

  // Cleared so that the check after the refusal cannot pass or fail on the 1000 left by the first
  // extraction.
  announced = 0;
  try {
    extract(reader, buildPdf(std::vector<TestPage>(1001, page)), [&](int count) { announced = count; });
    FAIL() << "1,001 pages were accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::InputTooLarge);
    EXPECT_EQ(failure.limit(), "pages");
    EXPECT_EQ(failure.message(), "Input troppo grande (pages).");
  }
  EXPECT_EQ(announced, 0) << "the page count callback ran for a refused file";

  // A failure of the callback stops extraction unchanged.
  try {
    // Two pages make the callback throw with count 2, which must come back as the failure's
    // detail.
    extract(reader, buildPdf({page, page}), [](int count) {
      if (count > 1) throw Failure::tooManyPages(count);
    });
    FAIL() << "the callback's failure was swallowed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::TooManyPages);
    EXPECT_EQ(failure.detail(), "2");
  }
}

TEST(ExtractPdfPages, ReportsProtectedAndDamagedFiles) {
  TestPage page;
  page.content = textAt(72, 700, "Testo della pagina");
  const std::string good = buildPdf({page});

  // Cut before the cross-reference table and trailer.
  const std::string truncated = good.substr(0, good.find("xref"));
  // A wrong cross-reference offset is repaired: the file still has its trailer.
  std::string badOffset = good;
  // The keyword and its newline take 10 characters, so this overwrites the first digit of the
  // offset and keeps the file's length. The last occurrence is the one in the trailer.
  badOffset.replace(badOffset.rfind("startxref\n") + 10, 1, "9");

  struct Case {
    const char* name;
    std::string bytes;
    FailureKind kind;
    const char* message;
  };
  const Case failures[] = {
      {"user password", readFixture("user-password.pdf"), FailureKind::PdfPasswordProtected,
       "PDF protetto da password."},
      {"truncated", truncated, FailureKind::PdfDamaged, "PDF danneggiato o illeggibile."},
      {"no objects", "%PDF-1.7\n" + std::string(2000, 'x'), FailureKind::PdfDamaged, "PDF danneggiato o illeggibile."},
      {"header only", "%PDF", FailureKind::PdfDamaged, "PDF danneggiato o illeggibile."},
  };
  PdfReader reader;  // one reader: each failure leaves it usable
  std::stop_source stop;
  int started = 0;
  // A real session is passed so that OCR could start; its first callback counts the starts, which
  // must stay at 0 for unreadable files.
  OcrSession session(stop.get_token(), [&](int, int) { ++started; }, nullptr);
  for (const Case& c : failures) {
    try {
      extractPdfPages(c.bytes, reader, &session, nullptr);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.name;
      EXPECT_EQ(failure.message(), c.message) << c.name;
    }
  }
  EXPECT_EQ(started, 0) << "OCR started on a file that cannot be read";

  // A file with only an owner password opens without asking for one, unlike the user-password
  // case. The reader is the one that has just met all the failures.
  EXPECT_EQ(extract(reader, readFixture("owner-password.pdf")),
            std::vector<std::string>{"Nota riservata per il fornitore"});
  EXPECT_EQ(extract(reader, badOffset), std::vector<std::string>{"Testo della pagina"});
}

}  // namespace
}  // namespace tarvela
