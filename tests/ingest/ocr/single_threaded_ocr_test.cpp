/*
 * Runs two probe programs as separate commands and compares everything they print, since a restart
 * replaces the process and shows only from outside.
 */
#include "ingest/ocr/single_threaded_ocr.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"

namespace {

using tarvela::test_support::runCommand;

TEST(EnsureSingleThreadedOcr, RestartsOnceWithTheLimitWhenTheRuntimeIsLoadedAtStart) {
  const std::string probe = OMP_PROBE;
  // The empty last argument leaves a bare | at the end, so the restart must keep spaces within
  // arguments and empty arguments.
  EXPECT_EQ(runCommand("env -u OMP_THREAD_LIMIT " + probe + " uno 'due tre' ''"), "1/1|uno|due tre|");
  EXPECT_EQ(runCommand("env OMP_THREAD_LIMIT=3 " + probe + " uno"), "3/3|uno") << "a limit the user set is kept";
}

TEST(EnsureSingleThreadedOcr, SetsTheLimitWithoutRestartingProgramsWithoutTheRuntime) {
  // plain_probe would print its arguments twice over if it restarted.
  EXPECT_EQ(runCommand("env -u OMP_THREAD_LIMIT " + std::string(PLAIN_PROBE) + " uno"), "1|uno");
  EXPECT_EQ(runCommand("env OMP_THREAD_LIMIT=3 " + std::string(PLAIN_PROBE) + " uno"), "3|uno");
}

}  // namespace
