// The baseline engine's person-name rules (PERSONA spans of source "regola").
//
// - baselineNamesBeforeBirth: two or three capitalised words before "nato",
//   "nata", "born" … ("Mario Rossi, nato a Roma", "Anna Verdi è nata").
// - baselinePersonNameScan: "Rossi / Bianchi" between dashes; a capitalised
//   particle alone after a title ("Avv. Lo"); then runs of up to five
//   adjacent name-like tokens, accepted as a name on their own shape (a given
//   name and another word, two given names, "ROSSI Mario", "ROSSI MARIO")
//   or by their context (a title or role phrase before, "nato"/"C.F." after,
//   a table row with a tax code, an e-mail address after, a bullet, a
//   signature) — but never a run that opens on a particle without a given
//   name, stands before a company form, is a place ("San …", after "nato
//   a"), begins "di pace", or is a lone given name without a title. Two
//   tokens are adjacent across one or two spaces or no-break spaces, or
//   across a line break when both are in capitals and the second is a given
//   name ("ROSSI\nMARIO").
//
// Thread-safety: pure functions apart from `words`, which belongs to the run.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

class BaselineWords;

void baselineNamesBeforeBirth(std::u16string_view text, SpanList& out);

// REQUIRES: `words` was made for this run (its quoted-word set is the text's).
void baselinePersonNameScan(std::u16string_view text, BaselineWords& words, SpanList& out);

}  // namespace tarvela::detect
