// Quote step: names in quotation marks ("il «Mario Rossi» ha firmato") are
// also looked for with the quotes replaced by spaces, and the findings of both
// readings are joined. Defined terms ("di seguito «il Cliente»") keep their
// quotes, so that they are not taken for names.
//
// Thread-safety: as the combined detection; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

SpanList quoteStep(std::u16string_view text, const RecognitionOptions& options);

// The text with quotation marks around quoted passages (up to 120 characters)
// replaced by spaces, except after "di seguito"; same length.
std::u16string dequote(std::u16string_view text);

}  // namespace tarvela::detect
