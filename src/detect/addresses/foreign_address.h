// Foreign postal addresses ("INDIRIZZO") written in their own country's shape.
//
// - US and UK: a street line ("42 Maple Avenue") up to a postal code ("IL
//   62704", "LS1 4AB") on the same line and within 200 characters; a US code
//   without a street line takes the town before it ("Springfield, IL 62704").
//   A street line alone counts only after an "Address:"/"Indirizzo:" label.
// - German: "Hauptstraße 5", "Lindenweg 12a, 80331 München", "Strasse 3".
// - French, Dutch and Polish: "12 rue de la Paix", "12 Keizersgracht, 1015 CS
//   Amsterdam", "ul. Nowy Świat 5, 00-001 Warszawa".
//
// The main engine runs these on texts that hold a digit, before the
// collapsed-whitespace pass extends the spans they find. The baseline
// variants are the baseline engine's older forms of the first two.
//
// Thread-safety: pure functions over immutable patterns; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectUsUkAddresses(std::u16string_view text, SpanList& out);
void detectGermanAddresses(std::u16string_view text, SpanList& out);
void detectFrenchDutchPolishAddresses(std::u16string_view text, SpanList& out);

void detectBaselineUsUkAddresses(std::u16string_view text, SpanList& out);
void detectBaselineGermanAddresses(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
