// Masking: replaces the accepted spans of a text by Placeholders and records
// the correspondence in a new Session map.
//
// The same value gets the same Placeholder wherever it stands (values are
// compared by their canonical key: "IT60 X054…" and "IT60X054…" are one
// IBAN); the differently written mentions of one person ("Mario Rossi",
// "ROSSI MARIO", "Rossi, Mario", a lone "Rossi") share one Placeholder; a
// value already in the previous map of the same document keeps its
// Placeholder; Placeholders already written in the text are never given to
// a new value. The new map's `currentOriginal` describes the masked text
// exactly (every Placeholder's offset and the text it replaced, and the
// placeholder-like texts the document already held), which exact
// restoration relies on.
//
// Masking also runs without spans (no protection), so that the map always
// describes the output text.
//
// Errors (Failure, Italian messages shown as they are):
//   "Indice del segnaposto non valido."  a previous-map key is not a valid
//       Placeholder of its entry's category;
//   "Spazio dei segnaposto esaurito."  a category has no free number left;
//   "Il testo ripristinato supera il limite di 32 milioni di caratteri."
//       the masked text is too long to be described.
//
// Thread-safety: pure function; the previous map is never modified.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "detect/options.h"
#include "detect/span.h"
#include "mask/session_map.h"

namespace tarvela::mask {

// A person or company the user named, with the written forms of it the user
// confirmed for this document. All its forms share one Placeholder whose
// value is `term`.
struct Subject {
  std::u16string term;
  std::string type;  // "PERSONA" or "SOCIETA"
  std::vector<std::u16string> variants;
};

// Occurrences replaced per category code, in order of first replacement.
using CategoryCounts = std::vector<std::pair<std::string, int64_t>>;

struct MaskResult {
  std::u16string text;  // the protected text
  SessionMap map;       // the previous entries and history, the new entries, the record of `text`
  CategoryCounts counts;
};

// REQUIRES: `spans` sorted by start, not overlapping, each value equal to
// its slice of `text`. `options` are those detection ran with (they decide
// whether the baseline engine's spans must be recomputed).
MaskResult mask(std::u16string_view text, const detect::SpanList& spans, const SessionMap* previousMap,
                const detect::RecognitionOptions& options, const std::vector<Subject>& subjects);

}  // namespace tarvela::mask
