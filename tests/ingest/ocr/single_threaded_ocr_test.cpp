#include "ingest/ocr/single_threaded_ocr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) pclose(pipe);
  return output;
}

TEST(EnsureSingleThreadedOcr, RestartsOnceWithTheLimitWhenTheRuntimeIsLoadedAtStart) {
  const std::string probe = OMP_PROBE;
  EXPECT_EQ(run("env -u OMP_THREAD_LIMIT " + probe + " uno 'due tre' ''"), "1/1|uno|due tre|");
  EXPECT_EQ(run("env OMP_THREAD_LIMIT=3 " + probe + " uno"), "3/3|uno") << "a limit the user set is kept";
}

TEST(EnsureSingleThreadedOcr, LeavesProgramsWithoutTheRuntimeAlone) {
  EXPECT_EQ(run("env -u OMP_THREAD_LIMIT " + std::string(PLAIN_PROBE) + " uno"), "(unset)|uno");
}

}  // namespace
