// tarvela-cli COMMAND [options] FILE…: the engine from a terminal.
#include <unistd.h>

#include <iostream>

#include "cli/command.h"
#include "core/memory_policy.h"
#include "ingest/ocr/single_threaded_ocr.h"

using namespace tarvela;

static void printHelp() {
  std::cerr << "usage: tarvela-cli COMMAND [options] FILE...\n"
               "       (--lang en|it sets the language of messages; default en)\n\ncommands:\n";
  for (const auto& c : cli::commands()) std::cerr << "  " << c.usage << "\n";
}

int main(int argc, char** argv) {
  keepFreedMemoryForReuse();
  ensureSingleThreadedOcr(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::Context context;
  context.stderrIsTerminal = isatty(STDERR_FILENO);
  // --lang is common to every command.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    // Only the first --lang is handled, wherever it stands, and it is erased with its value:
    // "count --lang it a.txt" becomes "count a.txt". The commands therefore need not list the
    // flag. A --lang with nothing after it stays in args.
    if (args[i] == "--lang") {
      if (args[i + 1] != "en" && args[i + 1] != "it") return cli::usageError("--lang takes en or it");
      context.language = parseLanguage(args[i + 1]);
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      break;
    }
  }
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    printHelp();
    // Help that was asked for succeeds; a missing command is wrong usage.
    return args.empty() ? 2 : 0;
  }
  // The registrations are static objects in this program, so the list is filled before main looks
  // a name up.
  for (const auto& c : cli::commands()) {
    if (c.name == args[0]) {
      std::vector<std::string> rest(args.begin() + 1, args.end());
      try {
        return c.run(rest, context);
      } catch (const std::exception& e) {
        // Exceptions from a command end here and become its exit status.
        return cli::reportFailure(e, context);
      }
    }
  }
  printHelp();
  return cli::usageError("unknown command " + args[0]);
}
