/*
 * Builds small DOCX packages in memory, so tests can state a document as a few XML fragments
 * instead of storing binary files. The paragraph helpers produce body fragments, makeDocx wraps
 * the body, numbering and styles in their root elements, and makeZip packs the resulting parts
 * with libzip and returns the archive's bytes. Text and fragments are inserted without escaping,
 * so callers must pass well-formed XML, with "&" written as an entity. A libzip call that is
 * checked and fails throws std::runtime_error.
 */
#include "docx_builder.h"

#include <zip.h>

#include <stdexcept>

namespace tarvela::testing {
namespace {
constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
}

std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its reference to the source. This extra one keeps the buffer
  // alive so the finished bytes can be read afterwards, and zip_source_free below releases it.
  zip_source_keep(source);
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open_from_source");
  for (const auto& [name, content] : entries) {
    // libzip doesn't copy this data; it reads it when the archive is closed, so the entries must
    // stay alive and unchanged until zip_close returns.
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  // The archive is written into the buffer only at this point, so reading the source has to come
  // after it.
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  zip_source_open(source);
  // The position at the end gives the size for the string; the source must then be rewound, or the
  // read would start past the last byte.
  zip_source_seek(source, 0, SEEK_END);
  std::string out(static_cast<size_t>(zip_source_tell(source)), '\0');
  zip_source_seek(source, 0, SEEK_SET);
  zip_source_read(source, out.data(), out.size());
  zip_source_close(source);
  zip_source_free(source);
  zip_error_fini(&error);
  return out;
}

std::string documentXml(const std::string& body) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"") + kWordNs +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><w:body>" + body +
         "</w:body></w:document>";
}

std::string numberingXml(const std::string& definitions) {
  return std::string("<?xml version=\"1.0\"?><w:numbering xmlns:w=\"") + kWordNs + "\">" + definitions + "</w:numbering>";
}

std::string stylesXml(const std::string& styles) {
  return std::string("<?xml version=\"1.0\"?><w:styles xmlns:w=\"") + kWordNs + "\">" + styles + "</w:styles>";
}

std::string makeDocx(const std::string& body, const std::string& numbering, const std::string& styles) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"word/document.xml", documentXml(body)},
  };
  // An empty argument leaves the part out altogether, so a test can also cover a document without
  // numbering or styles.
  if (!numbering.empty()) entries.emplace_back("word/numbering.xml", numberingXml(numbering));
  if (!styles.empty()) entries.emplace_back("word/styles.xml", stylesXml(styles));
  return makeZip(entries);
}

// xml:space="preserve" marks leading and trailing spaces in the text as significant.
std::string paragraph(const std::string& text) { return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>"; }

std::string numberedParagraph(const std::string& numId, const std::string& ilvl, const std::string& text) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + ilvl + "\"/><w:numId w:val=\"" + numId +
         "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

}  // namespace tarvela::testing
