// Test entry point: OCR runs as the programs run it, with the engine's
// parallel loops kept to one thread.
#include <gtest/gtest.h>

#include "ingest/ocr/single_threaded_ocr.h"

// Under the leak sanitizer: the OCR engine keeps the dictionaries of its
// languages in a process-wide cache that it never frees. That happens once per
// language, however many instances are created, so it is not reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tesseract::DawgLoader::Load\nleak:tesseract::SquishedDawg::read_squished_dawg\n";
}

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
