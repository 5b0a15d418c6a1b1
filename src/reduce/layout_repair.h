// Layout repair shared by both reduction modes: hyphenated line ends, spaces,
// wrapped lines and blank lines.
//
// Thread-safety: pure functions over a text whose line breaks are all LF.
// Each runs in one linear pass.
#pragma once

#include <string>
#include <string_view>

namespace tarvela::reduce {

// Joins a lower-case letter, "-", LF and a lower-case letter (a–z, à–ÿ) into the
// two letters, left to right without overlapping; `joins` counts the joins.
std::u16string joinHyphenatedBreaks(std::u16string_view text, int& joins);

// Every run of spaces, tabs and no-break spaces becomes one space; spaces just
// before and just after a line break are removed (indentation is not kept).
std::u16string normaliseSpaces(std::u16string_view text);

// Replaces a line break by a space where the line reads on into the next one
// (the line does not end a sentence or a Markdown construct, and the next one
// starts with a small letter, a digit, "(", "«" or a double quote; neither
// line opens a Markdown block). Trailing white space of the text is removed.
std::u16string unwrapLines(std::u16string_view text);

// Every run of three or more line breaks becomes two.
std::u16string collapseBlankLines(std::u16string_view text);

}  // namespace tarvela::reduce
