// Company and organisation names ("SOCIETA").
//
// - detectCompanies: one to fifteen words that begin with a capital or a digit,
//   then a legal form in any dotting ("Alfa Beta S.r.l.", "ACME SPA", "Müller
//   GmbH", "Foo Bar, Inc."). Leading stop words and verbs are not part of the
//   name ("Tra Alfa S.p.A." gives "Alfa S.p.A."); a partner joined by "e"
//   is ("Rossi e Bianchi S.n.c." is one company) unless it is a given name.
//   Professional firms count too ("Studio Legale Rossi"), but not "Studio
//   Legale Associato" alone nor a firm ending in a title ("Studio Rossi Avv.").
//   A legal form alone ("la S.p.A.") is not a company.
// - companyCoherence: every later mention of a company found, without its
//   legal form and in any case or dotting ("ALFA BETA", "Alfa-Beta",
//   "A.L.F.A. Beta"), as spans of source "coerenza".
//
// The baseline variants are the baseline engine's older forms.
//
// Thread-safety: pure functions over immutable patterns; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectCompanies(std::u16string_view text, SpanList& out);
void detectBaselineCompanies(std::u16string_view text, SpanList& out);

// A new list: the further mentions in `text` of the SOCIETA spans of `spans`.
SpanList companyCoherence(std::u16string_view text, const SpanList& spans);
SpanList baselineCompanyCoherence(std::u16string_view text, const SpanList& spans);

}  // namespace tarvela::detect
