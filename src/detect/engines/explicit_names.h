// Two small name rules of the main engine.
//
// Explicit name labels: after "Cognome e nome:" / "Surname and name:" a name
// written surname first with a comma ("ROSSI, Mario", "De Luca, Anna Maria")
// is an explicit name span, which takes precedence over names found by rules;
// the label's start is recorded so that the name scan does not read the label
// as a name. After "Nome:", "Paziente:", "Cliente:" … a name written with
// spaced letters ("M a r i o   R o s s i") is one too.
//
// Names before "nato"/"born": two or three capitalised words followed by
// "nato", "nata", "nati", "nate" or "born" ("Tra Mario Rossi, nato a Roma"
// gives "Mario Rossi").
//
// Thread-safety: as the ScratchContext they read; never throw.
#pragma once

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

// Appends explicit PERSONA spans to `explicitSpans` and records label starts
// in the context. Runs only when the text holds ":" or "|".
void explicitNameLabels(ScratchContext& context, SpanList& explicitSpans);

// Appends PERSONA spans to `out`.
void namesBeforeBirth(ScratchContext& context, SpanList& out);

}  // namespace tarvela::detect
