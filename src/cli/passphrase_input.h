// The passphrase of a Map file, for the commands that read or write one.
//
// A passphrase never comes from the command line (other users of the machine
// can read it there): it is read from a file (--passphrase-file; one final
// line break is dropped) or, when standard input is a terminal, typed at a
// prompt with echo switched off. It is never printed.
//
// Thread-safety: uses the terminal; call from the main thread only.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "cli/command.h"
#include "core/crypto.h"
#include "core/failure.h"
#include "core/utf.h"

namespace tarvela::cli {

// The passphrase from `--passphrase-file` or the terminal. Throws Failure
// when there is neither.
inline std::u16string readPassphrase(const Options& options, const Context& context) {
  std::string bytes;
  if (options.has("--passphrase-file")) {
    bytes = readFileBytes(options.value("--passphrase-file"));
    if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  } else if (isatty(STDIN_FILENO)) {
    std::cerr << (context.language == Language::it ? "Frase segreta: " : "Passphrase: ") << std::flush;
    termios saved{};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
      termios hidden = saved;
      hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::getline(std::cin, bytes);
    if (canHide) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  } else {
    throw Failure::localized(context.language == Language::it
                               ? "Serve --passphrase-file: l'input standard non è un terminale."
                               : "--passphrase-file is needed: standard input is not a terminal.");
  }
  std::u16string passphrase = fromUtf8(bytes);
  wipe(bytes);
  return passphrase;
}

}  // namespace tarvela::cli
