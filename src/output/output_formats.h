// The formats a produced file can take, with extension and MIME type.
#pragma once

#include <string>
#include <vector>

namespace tarvela {

struct OutputFormat {
  std::string key;        // "md", "txt", "pdf", "docx"
  std::string extension;  // without the dot
  std::string mime;       // MIME type of the produced bytes
};

// In order: md, txt, pdf, docx (docx only for restored documents).
const std::vector<OutputFormat>& outputFormats();
// The format of a key; throws Failure for an unknown key.
const OutputFormat& outputFormat(const std::string& key);
// The MIME type without parameters ("text/markdown" for md), for places where
// a type must not carry any (dragging a file out).
std::string plainMime(const std::string& key);

}  // namespace tarvela
