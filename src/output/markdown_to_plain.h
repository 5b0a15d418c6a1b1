// Markdown to plain text, as the Text and PDF formats show it.
//
// Drops line-start HTML comments (part headers), heading marks, bold and
// italic marks and table separator lines; table rows become their cells
// joined by "  ·  "; runs of blank lines shrink to one; the result is trimmed
// and ends with exactly one line break. Square brackets are never touched,
// so Placeholders survive unchanged.
//
// Thread-safety: pure function.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

std::u16string markdownToPlain(std::u16string_view markdown);

}  // namespace tarvela
