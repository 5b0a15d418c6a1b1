// Particle-name rule: names with a surname particle ("Marco de Rossi",
// "Ahmed bin Salem", "Anna van der Berg") that the other rules may miss.
//
// A candidate is a capitalised first word, a particle and a capitalised
// surname. It is taken only when the first word is a given name (common or
// international list), is not an institution, ordinary or city word, the
// surname is not an institution word, it does not lie inside a known place
// name ("Rio de Janeiro", "Frankfurt am Main"), it does not follow an address
// label or a postcode, and no other category already claims it. Accepted
// names fill the gaps of the list as PERSONA spans.
//
// Thread-safety: pure function; never throws.
#pragma once

#include <string_view>

#include "detect/options.h"
#include "detect/span.h"

namespace tarvela::detect {

// REQUIRES: spans sorted by start, without overlaps.
SpanList applyParticleNameRule(std::u16string_view text, SpanList spans, const RecognitionOptions& options);

}  // namespace tarvela::detect
