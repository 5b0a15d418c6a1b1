// Labels that announce an identifier ("codice fiscale", "P.IVA", "IBAN"), in
// the spellings the label tests look for. Each is compiled once.
//
// Thread-safety: the returned patterns are immutable and shared.
#pragma once

namespace tarvela {
class Regex;
}

namespace tarvela::detect::labels {

const Regex& taxCodeShort();   // short label test for tax codes
const Regex& taxCodeLine();    // label-on-line test for tax codes
const Regex& taxCodeHeader();  // column-or-list header test for tax codes
const Regex& vatShort();       // short label test for VAT numbers
const Regex& vatLine();        // label-on-line test for VAT numbers
const Regex& iban();           // short label and label-on-line tests for IBANs
const Regex& ibanHeader();     // column-or-list header test for IBANs

}  // namespace tarvela::detect::labels
