// documentToHtml: the HTML form of a WordprocessingML document part.
//
// The HTML holds what text extraction needs and nothing else:
//   - headings h1–h6 for paragraphs in heading styles, p for other paragraphs;
//   - numbered and bulleted paragraphs as items (li) of ol and ul lists, a
//     deeper level nested inside the item before it; a list ends at any
//     other paragraph, and another numbering count, or an instance that
//     restarts the count, starts a new list;
//   - tables as table/tr/td, with th for the cells of header rows (a cell
//     spanning several grid columns is followed by empty cells so columns stay
//     aligned); tables inside cells are nested;
//   - strong and em for bold and italic runs (adjacent runs share one span),
//     br for line breaks, a tab character for tabs;
//   - the text of every run, escaped (&, <, >), in document order — text
//     boxes included, right after the paragraph that anchors them.
// Deleted and moved-away revisions, field instructions, footnote and comment
// references are left out; empty paragraphs give nothing.
//
// The walk uses no recursion: hostile nesting costs heap memory only.
// Thread-safety: a pure function.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "ingest/docx/numbering.h"
#include "ingest/docx/styles.h"

namespace tarvela::docx {

// The HTML (UTF-8) of a parsed document part.
std::string documentToHtml(const pugi::xml_document& document, const Styles& styles, const Numbering& numbering);

}  // namespace tarvela::docx
