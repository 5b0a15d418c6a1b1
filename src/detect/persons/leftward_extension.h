// Leftward name extension: a surname found alone after a lower-case word
// ("… firmato da Rossi") takes in the capitalised word or initial written
// just before it ("Mario Rossi", "M. Rossi") when that word is not an
// institution word, a particle or a title.
//
// Only spans without a given name of their own are extended; the verdict per
// value is remembered for the run.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

// Returns `spans` with some PERSONA spans starting earlier (values re-sliced
// from the context's text). With `labelled`, explicit name spans stay as they are.
SpanList leftwardNameExtension(ScratchContext& context, SpanList spans, bool labelled);

}  // namespace tarvela::detect
