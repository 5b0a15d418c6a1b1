/*
 * Keeps one fixed table of formats, built on first use, and looks entries up by key. The table
 * lives until the program ends, so the references returned stay valid.
 */
#include "output/output_formats.h"

#include "core/failure.h"

namespace tarvela {

const std::vector<OutputFormat>& outputFormats() {
  static const std::vector<OutputFormat> formats = {
      {"md", "md", "text/markdown;charset=utf-8"},
      {"txt", "txt", "text/plain;charset=utf-8"},
      {"pdf", "pdf", "application/pdf"},
      {"docx", "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
  };
  return formats;
}

const OutputFormat& outputFormat(const std::string& key) {
  for (const auto& f : outputFormats()) {
    if (f.key == key) return f;
  }
  throw Failure::unknownOutputFormat(key);
}

std::string plainMime(const std::string& key) {
  const std::string& mime = outputFormat(key).mime;
  // Without a semicolon find gives npos, and substr then keeps the whole type.
  return mime.substr(0, mime.find(';'));
}

}  // namespace tarvela
