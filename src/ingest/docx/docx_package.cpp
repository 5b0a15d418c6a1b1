/*
 * Opens a ZIP archive over bytes the caller keeps and unpacks single entries on request, turning
 * libzip failures into the program's own exceptions. The constructor chains bufferSource and
 * openArchive, and read then works on the archive until the destructor discards it.
 */
#include "ingest/docx/docx_package.h"

#include <zip.h>

#include <memory>

#include "core/failure.h"

namespace tarvela::docx {
namespace {

// Opens an archive over a source; on failure the source is released and
// DocxCorrupt thrown.
zip* openArchive(zip_source* source, int flags) {
  zip_error_t error;
  zip_error_init(&error);
  zip* archive = zip_open_from_source(source, flags, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // libzip takes over the source only when opening succeeds, so on failure it must be freed
    // here.
    zip_source_free(source);
    throw Failure::docxCorrupt();
  }
  return archive;
}

zip_source* bufferSource(const void* data, std::size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the data, which belongs to the caller.
  zip_source* source = zip_source_buffer_create(data, size, 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) throw Failure::docxCorrupt();
  return source;
}

}  // namespace

DocxPackage::DocxPackage(std::string_view bytes)
    : archive_(openArchive(bufferSource(bytes.data(), bytes.size()), ZIP_RDONLY | ZIP_CHECKCONS)) {}

// Discarding closes the archive without writing anything and releases its source.
DocxPackage::~DocxPackage() { zip_discard(archive_); }

std::optional<std::string> DocxPackage::read(const std::string& name) const {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    throw Failure::docxCorrupt();
  }
  // Checked before the buffer below is allocated, so a huge declared size costs no memory.
  if (stat.size > kMaxUnpackedBytes) throw Failure::inputTooLarge("zip");

  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
  if (!file) throw Failure::docxCorrupt();
  // An empty entry skips the loop and returns an empty string, distinct from nullopt for a missing
  // one.
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  std::size_t filled = 0;
  while (filled < content.size()) {
    const zip_int64_t got = zip_fread(file.get(), content.data() + filled, content.size() - filled);
    if (got <= 0) throw Failure::docxCorrupt();  // damaged data or a short entry
    filled += static_cast<std::size_t>(got);
  }
  return content;
}

}  // namespace tarvela::docx
