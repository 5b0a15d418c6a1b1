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
    zip_source_free(source);
    throw Failure::docxCorrupt();
  }
  return archive;
}

zip_source* bufferSource(const void* data, std::size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source* source = zip_source_buffer_create(data, size, 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) throw Failure::docxCorrupt();
  return source;
}

}  // namespace

DocxPackage::DocxPackage(std::string_view bytes)
    : archive_(openArchive(bufferSource(bytes.data(), bytes.size()), ZIP_RDONLY | ZIP_CHECKCONS)) {}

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
  if (stat.size > kMaxUnpackedBytes) throw Failure::inputTooLarge("zip");

  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
  if (!file) throw Failure::docxCorrupt();
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  std::size_t filled = 0;
  while (filled < content.size()) {
    const zip_int64_t got = zip_fread(file.get(), content.data() + filled, content.size() - filled);
    if (got <= 0) throw Failure::docxCorrupt();  // damaged data or a short entry
    filled += static_cast<std::size_t>(got);
  }
  return content;
}

std::string replaceEntry(std::string_view bytes, const std::string& name, std::string_view content) {
  zip_source* source = bufferSource(bytes.data(), bytes.size());
  zip_source_keep(source);  // kept past zip_close to read the new package back
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> kept(source, &zip_source_free);
  zip* archive = openArchive(source, 0);

  const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
  zip_source* replacement = index < 0 ? nullptr : zip_source_buffer(archive, content.data(), content.size(), 0);
  if (replacement == nullptr ||
      zip_file_replace(archive, static_cast<zip_uint64_t>(index), replacement, ZIP_FL_ENC_UTF_8) != 0) {
    if (replacement != nullptr) zip_source_free(replacement);
    zip_discard(archive);
    throw Failure::docxCorrupt();
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw Failure::docxCorrupt();
  }

  // The buffer source now holds the rewritten package.
  std::string out;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_open(source) != 0) throw Failure::docxCorrupt();
  if (zip_source_seek(source, 0, SEEK_END) != 0) {
    zip_source_close(source);
    throw Failure::docxCorrupt();
  }
  const zip_int64_t size = zip_source_tell(source);
  if (size < 0 || zip_source_seek(source, 0, SEEK_SET) != 0) {
    zip_source_close(source);
    throw Failure::docxCorrupt();
  }
  out.resize(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  while (filled < out.size()) {
    const zip_int64_t got = zip_source_read(source, out.data() + filled, out.size() - filled);
    if (got <= 0) {
      zip_source_close(source);
      throw Failure::docxCorrupt();
    }
    filled += static_cast<std::size_t>(got);
  }
  zip_source_close(source);
  return out;
}

}  // namespace tarvela::docx
