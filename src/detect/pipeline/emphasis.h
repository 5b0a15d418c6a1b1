// Emphasis step: Markdown emphasis markers ("**", "_") inside or around an
// item must not hide it from detection nor be cut in half by a span.
//
// Detection runs on the text without the markers; each span is mapped back
// and, when it would otherwise split an emphasis pair, widened over the
// markers: "Mario **Rossi**" comes back whole, "**Mario Rossi**" stays
// "Mario Rossi".
//
// Thread-safety: as the combined detection; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

SpanList emphasisStep(std::u16string_view text, const RecognitionOptions& options);

}  // namespace tarvela::detect
