// Running an installed command-line tool on a file a test wrote (qpdf,
// pdftotext, unzip, python3). Tests use these as independent readers when
// they are installed and skip that check when they are not.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvela::testing {

inline bool toolInstalled(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Runs a shell command line and collects what it prints.
inline ToolResult runTool(const std::string& command) {
  ToolResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A file in a private temporary folder, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes)
      : directory_(std::filesystem::temp_directory_path() /
                   ("tarvela-output-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))),
        path_(directory_ / name) {
    std::filesystem::create_directories(directory_);
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // The path quoted for a shell command line.
  std::string quoted() const { return "'" + path_.string() + "'"; }
  const std::filesystem::path& path() const { return path_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path directory_;
  std::filesystem::path path_;
};

}  // namespace tarvela::testing
