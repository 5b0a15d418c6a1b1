// recognize: the public entry of personal-data detection.
//
// Given a text (normally the reduced Markdown of a document) and optional
// recognition options, returns the spans of personal data: sorted by start,
// never overlapping, each value exactly the slice of the text it covers.
// Markdown emphasis and quotation marks are handled around both detection
// engines (see pipeline/emphasis.h and pipeline/quote_step.h).
//
// Detection is pure computation: no file, network or storage access; it has
// no error conditions and accepts every string (lone surrogates included).
// The only state shared between calls is the single-number cache, which never
// changes a result.
//
// Thread-safety: safe to call from several threads at once. Never throws,
// except JobStopped when it runs in a job whose stop has been requested
// (core/job_stop.h).
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

SpanList recognize(std::u16string_view text, const RecognitionOptions& options = {});

}  // namespace tarvela::detect
