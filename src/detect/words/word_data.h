// The curated word lists, compiled into the program as UTF-8 text (one word a
// line, "#" lines are comments). The byte arrays are generated at build time
// from the files of src/detect/data/ by embed_word_list.cmake.
//
// Thread-safety: immutable data.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::detect::data {

extern const unsigned char kCommonGivenNames[];
extern const size_t kCommonGivenNamesSize;
extern const unsigned char kExtendedGivenNames[];
extern const size_t kExtendedGivenNamesSize;
extern const unsigned char kInstitutionWords[];
extern const size_t kInstitutionWordsSize;
extern const unsigned char kBaselineInstitutionWords[];
extern const size_t kBaselineInstitutionWordsSize;
extern const unsigned char kOrdinaryWords[];
extern const size_t kOrdinaryWordsSize;

inline std::string_view text(const unsigned char* bytes, size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace tarvela::detect::data
