// DocxPackage: read access to the ZIP package of a DOCX file held in memory.
//
// The package is opened from the caller's bytes without copying them; the
// bytes must outlive the DocxPackage. Entries are looked up by their exact
// name ("word/document.xml").
//
// Errors: a package that cannot be opened, or an entry that cannot be read
// (damaged data, encryption, a size that does not match), throws
// Failure::docxCorrupt(). An entry that unpacks to more than the unpacked-size
// limit throws Failure::inputTooLarge("zip") before anything is unpacked.
//
// Thread-safety: one DocxPackage per thread; the functions are reentrant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace tarvela::docx {

// Largest unpacked size a DOCX may have (300 MiB); no single entry can pass it.
inline constexpr std::size_t kMaxUnpackedBytes = 314'572'800;

class DocxPackage {
 public:
  // REQUIRES: `bytes` stays alive and unchanged while the package exists.
  explicit DocxPackage(std::string_view bytes);
  ~DocxPackage();
  DocxPackage(const DocxPackage&) = delete;
  DocxPackage& operator=(const DocxPackage&) = delete;

  // The unpacked content of an entry, or nullopt when the package has no
  // entry of that name.
  std::optional<std::string> read(const std::string& name) const;

 private:
  zip* archive_ = nullptr;
};

}  // namespace tarvela::docx
