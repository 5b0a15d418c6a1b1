// The page layout of PDF output: A4 portrait, one font at one size, the plain
// text's lines wrapped at the text width.
//
// Wrapping works on runs of white space and of other characters (white space
// being the ECMAScript set, core/unicode.h). A line that is empty or only
// white space gives one empty output line. Otherwise runs are added to the
// current output line while it still fits the text width; when the next run
// does not fit, the current line is emitted without its trailing white space
// (if it holds anything else), a white-space run is dropped, and a word wider
// than the text width is broken between characters, each piece the longest
// prefix that fits (at least one character). Leading white space that fits
// stays, so indentation survives; trailing white space never reaches the
// page and never makes a line of its own.
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

inline constexpr double kPdfPageWidth = 595.28;   // A4, in points
inline constexpr double kPdfPageHeight = 841.89;
inline constexpr double kPdfMargin = 56;          // on every side
inline constexpr double kPdfTextWidth = kPdfPageWidth - 2 * kPdfMargin;  // 483.28
inline constexpr double kPdfFontSize = 10.5;
inline constexpr double kPdfLineHeight = 14.7;    // 1.4 × the font size
inline constexpr int kPdfLinesPerPage = 49;       // ⌊(841.89 − 112) / 14.7⌋

// The lines of a plain text as the PDF shows them: each tab becomes four
// spaces, the text is split at its line breaks ("\n", "\r\n" or a lone
// "\r"; a final one ends the last line rather than starting an empty one),
// and every line is wrapped at kPdfTextWidth.
// `advances` gives the advance width of each UTF-16 code unit (65,536
// entries) in font units, `unitsPerEm` of them making the font size.
// The views point into `expanded`, which receives the tab-expanded text.
std::vector<std::u16string_view> layoutPdfLines(std::u16string_view plain, const std::vector<uint16_t>& advances,
                                                int unitsPerEm, std::u16string& expanded);

}  // namespace tarvela
