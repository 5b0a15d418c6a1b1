// Format detection of an input file, from its first bytes and its name.
//
// Content decides before the name for PDF; the name decides before the
// content for text files (a ".txt" holding a ZIP archive is read as text);
// any other ZIP archive is tried as a DOCX.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

// The input's kind: "pdf", "docx", "md" or "txt". Throws Failure:
// DocxCorrupt for a ".docx" name without ZIP content, UnsupportedFormat
// (naming the file) when no rule matches.
std::string sniffFormat(std::u16string_view fileName, std::string_view bytes);

// The sum of the uncompressed sizes of all entries of a ZIP archive, read
// from its central directory only. +infinity when an entry carries the ZIP64
// size marker 0xFFFFFFFF; NaN when the directory cannot be read.
double zipUncompressedSize(std::string_view bytes) noexcept;

}  // namespace tarvela
