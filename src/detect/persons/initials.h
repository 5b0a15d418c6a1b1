// Initials rule: names written with initials ("M. Rossi", "G. B. Vico",
// "Anna M. Bianchi", "A. De Luca").
//
// One to three capital initials, each with a full stop, then one to four
// words; at least one of the words must be able to carry a name (not an
// institution or quoted word). One or two given names written just before
// the initials join the span.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

void initialsRule(ScratchContext& context, SpanList& out);

}  // namespace tarvela::detect
