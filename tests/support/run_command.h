// Runs a shell command and returns what it wrote on standard output (tests of
// whole-process behaviour: restarts, module loading).
#pragma once

#include <cstdio>
#include <string>

namespace tarvela::test_support {

inline std::string runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) pclose(pipe);
  return output;
}

}  // namespace tarvela::test_support
