// Token counting: the caching counter agrees with countTokens, and at every
// independent cut the count of the text is the sum of the counts of its two
// sides.
#include "core/failure.h"
#include "fuzz_input.h"
#include "reduce/tokens/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  const std::u16string text = fuzz::utf16Units(data, size);
  int64_t whole = 0;
  try {
    whole = countTokens(text);
  } catch (const Failure&) {
    return 0;  // a special token: refused, as it must be
  }
  TokenCounter counter = createTokenCounter();
  fuzz::require(counter(text) == whole, "the caching counter agrees");
  const std::u16string_view view(text);
  for (size_t cut = 1; cut < text.size(); cut += 1 + text.size() / 16) {
    if (!isIndependentCut(text, cut)) continue;
    fuzz::require(countTokens(view.substr(0, cut)) + countTokens(view.substr(cut)) == whole,
                  "counts add up at an independent cut");
  }
  return 0;
}
