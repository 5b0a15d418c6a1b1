// Places of birth ("LUOGO").
//
// Only a place of birth is personal data; other places in a document are not
// reported. Two detectors:
// - detectBornInPlaces: the place after "nato a", "nata a", "born in" …, up to
//   four capitalised words with "di", "del", "sul" … between them and an
//   optional province ("nato a San Giovanni in Persiceto (BO)"); a following
//   "IL"/"ON" in capitals is not part of it ("NATO A ROMA IL 1° MARZO").
// - detectBirthPlaces: a major city right after "Luogo di nascita:" or
//   "Place of birth:"; otherwise the nearest capitalised place in the same
//   sentence that the label introduces ("luogo di nascita indicato: Pavia",
//   "Pavia come luogo di nascita"), never inside an institution name; the
//   place after a date of birth ("12/03/1980 a Roma (RM)"). Every place of
//   birth then takes in "nell'Emilia", "d'Adda" … after it.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

// Appends places after "nato a" / "born in".
void detectBornInPlaces(std::u16string_view text, SpanList& out);
// The baseline engine's variant: unbounded spaces, no cut at "IL"/"ON".
void detectBaselineBornInPlaces(std::u16string_view text, SpanList& out);

// Appends places of birth near a birthplace label and after the DATA spans of
// `spans`, then extends every LUOGO span of `spans` as described above. PERSONA
// spans of `spans` are never overlapped.
void detectBirthPlaces(ScratchContext& context, SpanList& spans);

}  // namespace tarvela::detect
