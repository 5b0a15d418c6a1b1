// The decrypted map's JSON: any text is refused or read as a valid map, and a
// map that was read writes back to JSON that reads as the same map.
#include "fuzz_input.h"
#include "mask/map_file.h"
#include "mask/map_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::string_view text = fuzz::bytesOf(data, size);
  if (const auto map = mask::parseSessionMap(text)) {
    fuzz::require(mask::isValidMap(*map), "a map that was read is valid");
    const std::string json = mask::toJson(*map);
    fuzz::require(json.size() == mask::mapJsonBytes(*map), "the computed size is the written size");
    const auto again = mask::parseSessionMap(json);
    fuzz::require(again && mask::toJson(*again) == json, "written JSON reads back as the same map");
  }
  // The envelope: anything that is not a well-formed Map file is refused
  // before any key derivation, so the fuzzer meets the shape checks only.
  if (size < 2048 && text.find("\"ct\"") == std::string_view::npos) {
    try {
      mask::decryptMap(text, u"passphrase of the fuzzer");
      fuzz::require(false, "a file without ciphertext is never read");
    } catch (const std::exception&) {
    }
  }
  if (const auto decoded = mask::base64Decode(text)) {
    fuzz::require(mask::base64Decode(mask::base64Encode(*decoded)) == decoded, "Base64 round trip");
  }
  return 0;
}
