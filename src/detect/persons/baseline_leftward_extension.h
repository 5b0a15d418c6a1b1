// The baseline engine's leftward name extension: a person span none of whose
// words is a given name (in capitals they do not count), such as "Rossi
// Bianchi", takes in the capitalised word or the initial written just before
// it after exactly one space ("Carlo Rossi Bianchi", "M. Rossi Bianchi"),
// unless that word is ordinary, a particle or a title or role as a whole
// ("Avvocato Rossi Bianchi" keeps its span).
//
// Thread-safety: as the BaselineWords it reads; never throws.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class BaselineWords;

// Returns `spans` with some PERSONA spans starting earlier, values re-sliced
// from `text`; other spans are returned unchanged.
SpanList baselineLeftwardExtension(std::u16string_view text, SpanList spans, BaselineWords& words);

}  // namespace tarvela::detect
