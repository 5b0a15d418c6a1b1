// IngestedDocument: what ingestion makes of one input file.
#pragma once

#include <string>
#include <vector>

namespace tarvela {

struct IngestedDocument {
  // "pdf", "docx", "md" or "txt".
  std::string kind;
  // Page texts in reading order: one per PDF page, exactly one for a DOCX, one
  // per form-feed-separated section of a text file.
  std::vector<std::u16string> pages;
};

}  // namespace tarvela
