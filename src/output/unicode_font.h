// The Unicode font of PDF output: Liberation Sans Regular (SIL Open Font
// License), carried inside the program.
//
// The font file is taken from Debian's fonts-liberation when the program is
// built and compiled into the output library as read-only data; the build
// refuses a missing or damaged file (see CMakeLists.txt in this folder).
// Nothing is ever read from the user's system.
//
// Thread-safety: both functions may be called from any thread.
#pragma once

#include <string_view>

#include "output/truetype_font.h"

namespace tarvela {

// The font file's bytes, valid for the whole run.
std::string_view unicodeFontFile() noexcept;

// The font parsed on first use and kept for the rest of the run; the
// reference stays valid for the whole run. A failed parse is not kept: the
// next call tries again. Throws Failure as parseTrueTypeFont.
const TrueTypeFont& loadUnicodeFont();

}  // namespace tarvela
