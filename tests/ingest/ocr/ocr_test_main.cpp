// Test entry point: OCR runs as the programs run it, with the engine's
// parallel loops kept to one thread.
#include <gtest/gtest.h>

#include "ingest/ocr/single_threaded_ocr.h"

int main(int argc, char** argv) {
  tarvela::ensureSingleThreadedOcr(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
