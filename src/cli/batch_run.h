// Several files from the command line as one batch: `reduce` or `protect`
// with more than one FILE and --zip OUT. Every file is prepared in turn (see
// app/batch.h), its state reported on stderr; the archive holds each ready
// output with its Receipt, and with protection --map-out writes one Map file
// that restores the joined output. Files are written together or not at all.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace tarvela::cli {

// Exit status 0 when at least one file is ready, 1 when none is.
int runBatchCommand(const std::vector<std::string>& paths, bool protect, const Options& options,
                    const Context& context);

}  // namespace tarvela::cli
