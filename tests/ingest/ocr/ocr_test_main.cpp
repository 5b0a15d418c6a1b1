// Test entry point: OCR runs as the programs run it, with the engine's
// parallel loops kept to one thread. This test links the OCR engine directly,
// so its OpenMP runtime is loaded with the program and reads the limit at
// start: the test sets it and restarts itself once when it is not set.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

// Under the leak sanitizer: the OCR engine keeps the dictionaries of its
// languages in a process-wide cache that it never frees. That happens once per
// language, however many instances are created, so it is not reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tesseract::DawgLoader::Load\nleak:tesseract::SquishedDawg::read_squished_dawg\n";
}

int main(int argc, char** argv) {
  if (getenv("OMP_THREAD_LIMIT") == nullptr && argc >= 1 && setenv("OMP_THREAD_LIMIT", "1", 1) == 0) {
    execv("/proc/self/exe", argv);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
