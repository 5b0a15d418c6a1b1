// Combined detection: both engines on one text, merged into one list.
//
// The main engine's spans form the base; the baseline engine's spans fill the
// gaps it leaves; crypto-wallet addresses override whatever rule spans they
// overlap; on texts that can hold names, the labelled fields are read again
// (see labelled_rerun.h); names with surname particles are added last. Spans over reference
// zones (a Legal Entity Identifier, a "2021/345" reference) and person names
// made only of finance words are dropped, unless the user supplied them. Every
// returned span carries the result's identity context (the text and the
// baseline engine's spans).
//
// Thread-safety: may run on several threads (the single-number cache is
// locked); never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

SpanList combinedDetection(std::u16string_view text, const RecognitionOptions& options);

// The baseline engine's spans behind a result: the identity context's when it
// belongs to `text`, else computed afresh (with its person names trimmed as
// the combined detection trims them).
SpanList baselineSpansOfResult(std::u16string_view text, const SpanList& spans, const RecognitionOptions& options);

}  // namespace tarvela::detect
