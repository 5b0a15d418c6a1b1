// Company keys: the name of a company reduced to what identifies it.
//
// The key drops a trailing legal form ("S.r.l.", "SpA", "Ltd" …), lower-cases
// the rest and keeps only letters, numbers and "&", so that "Alfa Beta S.r.l."
// and "ALFA BETA SRL" share the key "alfabeta". The baseline engine's variant
// removes the legal form with unbounded white space around it and does not
// know the "GMBH" spelling.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace tarvela::detect {

std::u16string companyKey(std::u16string_view name);
std::u16string baselineCompanyKey(std::u16string_view name);

}  // namespace tarvela::detect
