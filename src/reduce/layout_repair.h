// Layout repair shared by both reduction modes: hyphenated line ends, spaces,
// wrapped lines and blank lines.
//
// Each function rewrites its text in place (none of them lengthens it), in
// one linear pass, so that a document of millions of characters is not
// copied once per step. The texts' line breaks are all LF.
// Thread-safety: pure functions of their argument.
#pragma once

#include <string>

namespace tarvela::reduce {

// Joins a lower-case letter, "-", LF and a lower-case letter (a–z, à–ÿ) into the
// two letters, left to right without overlapping; `joins` counts the joins.
void joinHyphenatedBreaks(std::u16string& text, int& joins);

// Every run of spaces, tabs and no-break spaces becomes one space; spaces just
// before and just after a line break are removed (indentation is not kept).
void normaliseSpaces(std::u16string& text);

// Replaces a line break by a space where the line reads on into the next one
// (the line does not end a sentence or a Markdown construct, and the next one
// starts with a small letter, a digit, "(", "«" or a double quote; neither
// line opens a Markdown block). Trailing white space of the text is removed.
void unwrapLines(std::u16string& text);

// Every run of three or more line breaks becomes two.
void collapseBlankLines(std::u16string& text);

}  // namespace tarvela::reduce
