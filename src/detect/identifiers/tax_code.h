// Detectors of Italian tax codes ("CF").
//
// Codes written in one piece and valid are found by the tolerant reading (see
// tolerant_identifiers.h). This file holds the rules that need a label:
// malformed codes right after "codice fiscale", "cod. fisc.", "C.F." or "CF"
// (an OCR slip or a typing error still identifies a person), and valid codes
// written with spaces after such a label. The baseline engine's variant finds
// valid codes in one piece, unchecked codes of plain shape after a short
// label, and the malformed-after-label rule.
//
// Each detector appends "CF" spans (source "regola") to the list.
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectLabelledTaxCodes(std::u16string_view text, SpanList& out);
void detectBaselineTaxCodes(std::u16string_view text, SpanList& out);

}  // namespace tarvela::detect
