// The one mapping from a failure of a job to the text the user sees.
//
// Engine messages are Italian; errorMessage gives every failure in the
// interface language. Failures that are not a tarvela::Failure (for example
// std::bad_alloc) are shown with the generic engine text of their message.
//
// Thread-safety: pure functions.
#pragma once

#include <exception>
#include <string>

#include "core/language.h"

namespace tarvela {

// The user-facing text (UTF-8) for a failure, in the given language.
std::string errorMessage(const std::exception& error, Language language);

}  // namespace tarvela
