// Masking what detection finds, then restoring the unchanged output, gives
// the text back exactly, and the map is one a Map file may hold.
#include "detect/recognize.h"
#include "fuzz_input.h"
#include "mask/masking.h"
#include "mask/restore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::u16string text = fuzz::utf16Units(data, size);
  const detect::SpanList spans = detect::recognize(text);
  const mask::MaskResult masked = mask::mask(text, spans, nullptr, {}, {});
  fuzz::require(mask::isValidMap(masked.map), "masking makes a valid map");
  const mask::RestoreResult restored = mask::restore(masked.text, masked.map);
  fuzz::require(restored.exact(), "the unchanged output restores exactly");
  fuzz::require(restored.text == text, "restoring gives the text back");
  return 0;
}
