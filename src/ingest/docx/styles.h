// Styles: the paragraph styles of a document, as far as text extraction
// needs them — which styles are headings, and which carry list numbering.
//
// A style is a heading of level 1–6 when, following its w:basedOn chain, the
// first style that says anything about it has an outline level 0–5, or is
// named (or has an id) like a heading: "heading 1" as Word stores built-in
// names, or a localised name such as "Titolo 1", "Überschrift 2", "Titre 3".
// An outline level of 6 or more (9 is body text) makes a style no heading.
// A paragraph without a style uses the document's default paragraph style.
// List styles are kept too: numbering definitions may live with them.
//
// Thread-safety: immutable once read.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "ingest/docx/word_xml.h"

namespace tarvela::docx {

struct ParagraphStyle {
  std::string name;
  std::string basedOn;
  std::optional<int> outlineLevel;  // w:outlineLvl of the style's paragraph properties
  bool hasNumbering = false;        // the style's paragraph properties hold w:numPr
  std::string numId;                // its values ("" when absent)
  std::string ilvl;
};

// Numbering a paragraph takes from its style.
struct StyleNumbering {
  std::string numId;
  std::string ilvl;
};

class Styles {
 public:
  static Styles read(const pugi::xml_document& part);

  // The id used for a paragraph whose w:pStyle is `styleId` ("" when absent).
  const std::string& effectiveId(const std::string& styleId) const;
  // Heading level 1–6 of a paragraph style, 0 when it is no heading.
  int headingLevel(const std::string& styleId) const;
  // The numbering a style or one of its bases defines (nearest first).
  std::optional<StyleNumbering> numbering(const std::string& styleId) const;

 private:
  const ParagraphStyle* find(const std::string& styleId) const;

  std::unordered_map<std::string, ParagraphStyle> styles_;
  std::string defaultParagraphStyle_;
};

}  // namespace tarvela::docx
