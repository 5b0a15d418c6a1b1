// The limits every input must respect. Each is checked before the expensive
// step it protects; passing one fails with Failure::inputTooLarge(what).
#pragma once

#include <cstddef>

namespace tarvela::limits {

inline constexpr size_t kMaxInputBytes = 157'286'400;     // 150 MiB, "bytes"
inline constexpr double kMaxUnpackedBytes = 314'572'800;  // 300 MiB of DOCX entries, "zip"
inline constexpr size_t kMaxTextLength = 20'000'000;      // UTF-16 code units of all pages, "text"
inline constexpr int kMaxPdfPages = 1000;                 // pages a PDF may have at all, "pages"
inline constexpr int kMaxDocumentPages = 500;             // pages the desktop program prepares in one document

}  // namespace tarvela::limits
