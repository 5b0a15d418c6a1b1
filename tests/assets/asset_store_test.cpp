/*
 * Checks that asset() returns the bytes of the OCR language files unchanged and refuses near
 * misses of a stored key, with no normalising of case, slashes or dot segments.
 */
#include "assets/asset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarvela {
namespace {

// A file that can't be opened reads as an empty string, so a wrong source folder shows up as a
// mismatch with non-empty stored bytes.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(AssetStore, CarriesTheOcrLanguageDataAsBuilt) {
  for (const char* language : {"ita", "eng"}) {
    std::string key = std::string("/ocr/lang/") + language + ".traineddata";
    std::optional<std::string_view> bytes = asset(key);
    ASSERT_TRUE(bytes.has_value()) << key;
    EXPECT_EQ(*bytes, readFile(std::string(TARVELA_TESSDATA_SOURCE) + "/" + language + ".traineddata")) << key;
  }
}

TEST(AssetStore, AnswersOnlyExactKeys) {
  const char* const outside[] = {
      "",
      "/",
      "/ocr/lang/",
      "/ocr/lang/ita.traineddata.gz",
      "/OCR/lang/ita.traineddata",
      "ocr/lang/ita.traineddata",
      "/ocr/lang/../lang/ita.traineddata",
      "//ocr/lang/ita.traineddata",
      "/ocr/lang/ita.traineddata/",
      TARVELA_TESSDATA_SOURCE "/ita.traineddata",
      "/etc/passwd",
  };
  for (const char* path : outside) EXPECT_FALSE(asset(path).has_value()) << path;
  // A key with an embedded NUL is not the key before it.
  EXPECT_FALSE(asset(std::string_view("/ocr/lang/ita.traineddata\0x", 27)).has_value());
  // Each listed key must also be found, so the list can't name an asset that the lookup misses.
  for (std::string_view key : assetKeys()) EXPECT_TRUE(asset(key).has_value()) << key;
}

}  // namespace
}  // namespace tarvela
