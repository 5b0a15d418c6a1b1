// Labelled-field pass: names read out of labelled fields, by the label rather
// than by the look of the words.
//
// - Role labels: "Conduttore: Mario Rossi", "Ragione sociale: Bertolini
//   S.r.l.", "Tenant | Anna Bianchi", "Signed by Paul Smith"; the label's
//   group decides whether the value is a person or a company. A header field
//   earlier on the line ("Oggetto:", "Data:") means the line is not a field.
// - Mail headers: "From: Anna Bianchi", "Da: Mario Rossi".
// - Courtesy titles: "Dott. Anna Maria Verdi", "Mr John Smith".
// - Whole-line names: a name alone on one of the first lines of a letter, or
//   after "Cordiali saluti", or before a CV heading or a contact line; a
//   company when the next lines give its VAT number or address.
// - Names before verbs: "Mario Rossi dichiara", "Anna Bianchi has signed".
//
// A value is at most ten words, capitalised (particles excepted), not a
// placeholder ("da definire") and not made of ordinary, institution or city
// words. The pass also gives the non-name zones: field values that are not
// names ("Conduttore: da definire", "Oggetto: Contratto Quadro"), in which the
// main engine's labelled mode drops person spans.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

// `covered(start, end)`: an existing span already covers the range.
using CoverageTest = std::function<bool(size_t start, size_t end)>;

// PERSONA and SOCIETA spans of source "regola". A value that `covered` says is
// covered is not emitted (its start still counts as used by later steps).
SpanList labelledFieldPass(std::u16string_view text, const CoverageTest& covered = {});

struct NonNameZone {
  size_t start = 0;
  size_t end = 0;
};

// Sorted by start.
std::vector<NonNameZone> nonNameZones(std::u16string_view text);

}  // namespace tarvela::detect
