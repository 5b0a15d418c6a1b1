// The commands of tarvela-cli.
//
// Each command lives in its own file and registers itself with a static
// CommandRegistration; main() dispatches on the first argument. A command
// returns the process exit status: 0 success, 1 a document failure (after
// printing the user-facing message), 2 wrong usage.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/error_message.h"

namespace tarvela::cli {

struct Context {
  Language language = Language::en;  // --lang, for messages on stderr
  bool stderrIsTerminal = false;     // progress bars only on a terminal
};

using CommandFunction = std::function<int(const std::vector<std::string>& args, const Context& context)>;

struct CommandInfo {
  std::string name;
  std::string usage;  // one line, shown by `tarvela-cli help`
  CommandFunction run;
};

// Registers a command at start-up (use as a static object in the command's file).
struct CommandRegistration {
  CommandRegistration(std::string name, std::string usage, CommandFunction run);
};

const std::vector<CommandInfo>& commands();

// Parsed command-line options: flags with values ("--mode snella", "-o out")
// and positional arguments. A flag in `valueFlags` takes the next argument.
struct Options {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> values;  // flag -> value, in order
  std::vector<std::string> switches;                        // flags without values

  bool has(const std::string& flag) const;
  // The last value given for a flag, or `fallback`.
  std::string value(const std::string& flag, const std::string& fallback = {}) const;
};

// Splits args into options; returns false (and prints to stderr) on an unknown
// flag or a flag without its value.
bool parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueFlags,
                  const std::vector<std::string>& switchFlags, Options& out);

// Reads a whole file ("-" = standard input); throws Failure when it cannot, and
// InputTooLarge ("bytes") for a file over 150 MiB, before reading it.
std::string readFileBytes(const std::string& path);
// Writes bytes to a file, or to standard output when path is empty. A file is
// written whole or not at all (see writeFiles).
void writeOutput(const std::string& path, const std::string& bytes);

// Writes every file or none: each is written to a new temporary file beside
// its destination, and only when all are complete are they renamed into
// place. Throws Failure naming the path that could not be written; the
// temporary files are removed and no destination is touched.
void writeFiles(const std::vector<std::pair<std::string, std::string>>& files);

// Prints the user-facing message of a failure on stderr and returns 1 (130,
// the status of an interrupted command, for work stopped by Ctrl-C).
int reportFailure(const std::exception& error, const Context& context);
// Prints a usage error on stderr and returns 2.
int usageError(const std::string& message);

}  // namespace tarvela::cli
