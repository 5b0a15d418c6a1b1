// Repair of words and e-mail addresses that a line break cut in two.
//
// Text laid out in columns (PDF pages, OCR output, hard-wrapped Markdown)
// breaks long e-mail addresses and hyphenates words at line ends. Joining them
// again keeps addresses detectable and words whole. Only two shapes are
// joined, everything else is left as it is:
//   - an e-mail address whose domain continues on the next line, when that
//     continuation ends in a dot and at least two letters;
//   - a lower-case letter, a hyphen at the line end and a lower-case letter
//     at the start of the next line ("infor-\nmazione" -> "informazione").
// Spaces and tabs around the line break disappear with it. Addresses are
// repaired first, over the whole text, then words; each repair goes left to
// right and never reuses a character that an earlier join took.
//
// Both forms run in time linear in the text; the in-place form only ever
// shortens the text, so a long document is not copied.
// Thread-safety: pure functions. Never throw (except bad_alloc).
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

std::u16string rejoinBrokenLines(std::u16string_view text);
void rejoinBrokenLinesInPlace(std::u16string& text);

}  // namespace tarvela
