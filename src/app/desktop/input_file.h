// A file the user chose, read within the program's limits: the same for a
// single document and for each file of a batch.
//
// Thread-safety: plain functions; called on workers.
#pragma once

#include <QString>
#include <string>

namespace tarvela::desktop {

// The bytes of a file. Throws Failure: FileNotFound when it cannot be
// opened or read, InputTooLarge (before reading) above the input limit.
std::string readInputFile(const QString& path);

// Throws Failure TooManyPages when a document has more pages than the
// program takes.
void checkPageLimit(int pages);

}  // namespace tarvela::desktop
