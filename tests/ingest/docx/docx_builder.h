// Builds small DOCX packages in memory for the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvela::testing {

// A ZIP package holding the given entries (name, content), deflated.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries);

// A document part whose body is `body`, Word's namespace bound to "w".
std::string documentXml(const std::string& body);
// A numbering part holding `definitions` (w:abstractNum and w:num elements).
std::string numberingXml(const std::string& definitions);
// A styles part holding `styles` (w:style elements).
std::string stylesXml(const std::string& styles);

// A DOCX package of a document body with optional numbering and styles.
std::string makeDocx(const std::string& body, const std::string& numbering = {}, const std::string& styles = {});

// A paragraph of plain text; a paragraph numbered (numId, ilvl).
std::string paragraph(const std::string& text);
std::string numberedParagraph(const std::string& numId, const std::string& ilvl, const std::string& text);

}  // namespace tarvela::testing
