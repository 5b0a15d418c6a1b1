// Decoding of plain-text and Markdown files.
//
// The encoding follows the first two bytes: FF FE is UTF-16 little-endian,
// FE FF UTF-16 big-endian, anything else UTF-8. Decoding is strict; a file
// that is not valid UTF-8 is read as windows-1252 (which cannot fail), while
// invalid UTF-16 is a failure. One leading U+FEFF is removed.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// The text of a text file's bytes. May throw Failure when the bytes start
// with a UTF-16 byte-order mark but are not valid UTF-16.
std::u16string decodeText(std::string_view bytes);

// Splits a text at every form feed (U+000C): n form feeds give n + 1 pages.
std::vector<std::u16string> splitFormFeedPages(std::u16string_view text);

}  // namespace tarvela
