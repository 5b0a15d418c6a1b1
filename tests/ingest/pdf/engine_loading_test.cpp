// Loading the PDF engine module: on first need, from the program's own
// directory only, with the OCR engine's thread limit in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "support/run_command.h"

namespace {

using tarvela::test_support::runCommand;

const std::string kProbe = ENGINE_PROBE;

TEST(PdfEngineLoading, LoadsOnFirstUseWithOneOcrThreadUnlessTheUserChose) {
  EXPECT_EQ(runCommand("env -u OMP_THREAD_LIMIT " + kProbe), "0 1 1");
  EXPECT_EQ(runCommand("env OMP_THREAD_LIMIT=3 " + kProbe), "0 3 3") << "a limit the user set is kept";
}

TEST(PdfEngineLoading, LooksOnlyInTheProgramsDirectory) {
  namespace fs = std::filesystem;
  const fs::path directory = fs::temp_directory_path() / ("tarvela-engine-" + std::to_string(::getpid()));
  fs::create_directories(directory);
  const fs::path probe = directory / "engine_probe";
  fs::copy_file(kProbe, probe, fs::copy_options::overwrite_existing);
  // The module next to the original probe, and the library search path
  // pointed at it, must not be found from elsewhere.
  const std::string moduleDirectory = fs::path(kProbe).parent_path().string();
  EXPECT_EQ(runCommand("env LD_LIBRARY_PATH='" + moduleDirectory + "' '" + probe.string() + "'"), "missing");
  fs::remove_all(directory);
}

}  // namespace
