// Detectors of e-mail ("EMAIL") and certified e-mail ("PEC") addresses.
//
// detectEmails finds addresses in which spaces, tabs and one line break may
// stand around the at sign (PDF extraction and OCR insert them);
// detectBaselineEmails allows none. An address is "PEC" when its domain has a
// certified-mail label ("pec", "legalmail", "postacert" …) followed by a
// further label, or when "PEC" / "posta elettronica certificata" stands in the
// 20 characters before it.
//
// Thread-safety: pure functions; never throw.
#pragma once

#include <string_view>

#include "detect/span.h"

namespace tarvela::detect {

void detectEmails(std::u16string_view text, SpanList& out);
void detectBaselineEmails(std::u16string_view text, SpanList& out);

// True when a domain (no white space) is a certified-mail domain.
bool isCertifiedDomain(std::u16string_view domain);

}  // namespace tarvela::detect
