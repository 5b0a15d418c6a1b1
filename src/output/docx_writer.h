// The DOCX writer: a Markdown text as a minimal Word document.
//
// It understands the Markdown the program itself produces: headings,
// paragraphs (their line breaks kept), pipe tables, flat bulleted and
// numbered lists, bold, italic, inline code and backslash escapes; anything
// else is written as plain text. The package holds six parts ([Content_Types],
// the two relationship parts, the document, its styles and its list
// numbering), DEFLATE-compressed, A4 portrait.
//
// Characters that XML 1.0 does not allow (control characters other than tab,
// line feed and carriage return; U+FFFE, U+FFFF) are left out, and lone
// surrogates are written as U+FFFD, so the XML is always well-formed.
// Formatting nested deeper than 32 levels is written as plain text.
//
// Thread-safety: pure function; never throws except on memory exhaustion.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

std::string makeDocx(std::u16string_view markdown);

}  // namespace tarvela
