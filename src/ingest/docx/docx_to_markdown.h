// docxToMarkdown: the text of a Word document (DOCX) as one Markdown string.
//
// The document part is read with Word's list numbers made visible (see
// number_markers.h), turned into HTML (docx_to_html.h), each number marker in
// the HTML replaced by a label holder, and the HTML rewritten as Markdown
// (html_to_markdown.h). Headers, footers, footnotes and comments are not part
// of the text.
//
// Errors: throws Failure — DocxCorrupt for bytes that are no readable DOCX
// package (not a ZIP, no "word/document.xml", malformed XML, a document type
// declaration), InputTooLarge ("zip") for an entry that unpacks to more than
// 300 MiB. Memory stays proportional to the unpacked document part.
//
// Thread-safety: a pure function.
#pragma once

#include <string>
#include <string_view>

#include "ingest/docx/number_markers.h"

namespace tarvela {

std::u16string docxToMarkdown(std::string_view bytes);

// Replaces every number marker of the HTML found in `table` by a label holder
// carrying its escaped label; other marker-like text stays as it is.
std::u16string replaceNumberMarkers(std::u16string_view html, const docx::MarkerTable& table);

}  // namespace tarvela
