/*
 * Answers an empty text with no spans and passes anything else to emphasisStep.
 */
#include "detect/recognize.h"

#include "detect/pipeline/emphasis.h"

namespace tarvela::detect {

SpanList recognize(std::u16string_view text, const RecognitionOptions& options) {
  if (text.empty()) return {};
  return emphasisStep(text, options);
}

}  // namespace tarvela::detect
