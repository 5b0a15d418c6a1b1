// Institution zones and the person filtering that uses them.
//
// A zone marks an institution, product, place, street or brand phrase in which
// a capitalised word is not a person's name: "Tribunale di Milano", "Agenzia
// delle Entrate", "Croce Rossa Italiana", "Royal Courts of Justice",
// "Kensington Park", "Software: Adobe Reader", "nato in Val Seriana", "Giudice
// di Pace", "Partita IVA". A zone opens at a head word (an institution head, a
// street, saint or brand word, or a word after a product, place or map label)
// and runs over up to 11 following capitalised or connecting words; street
// words and English institution heads also reach back over up to four
// capitalised words.
//
// Person filtering drops the PERSONA spans a zone overlaps — unless the user
// supplied them, a personal label precedes them, or (for a further occurrence
// of a name found elsewhere) a signing verb follows them. A further
// occurrence inside a longer institution phrase ("Fondazione Mario Rossi")
// becomes a SOCIETA span.
//
// Thread-safety: as the ScratchContext it reads; never throws.
#pragma once

#include <cstddef>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

struct InstitutionZone {
  size_t start = 0;
  size_t end = 0;
  bool institution = false;  // opened by an institution head (or "Croce Rossa")
};

// Zones of the context's text, sorted by start. Without `streetsAndBrands`,
// street, saint and brand words open no zone.
std::vector<InstitutionZone> institutionZones(ScratchContext& context, bool streetsAndBrands = true);

// REQUIRES: zones sorted by start.
SpanList personFiltering(SpanList spans, const std::vector<InstitutionZone>& zones, ScratchContext& context);

}  // namespace tarvela::detect
