// The numbering rule of the baseline engine's placeholders.
//
// Documents protected before the main engine existed were numbered by a
// simpler rule. Masking applies that rule to the spans both engines found,
// so that such values keep the numbers users already saw:
//   - counters start at the highest number of each category among the
//     previous map's keys and the text's Placeholders;
//   - person spans are numbered first, longest (in words) first: a full name
//     by its key (surname words, given names sorted), a lone surname by the
//     only full name with that surname numbered in this run, else by its key
//     or the only earlier entry with that surname;
//   - every other span by its baseline canonical value key.
// A new number is simply the counter plus one; the caller checks that it is
// free and valid.
//
// Thread-safety: pure function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "detect/span.h"
#include "mask/session_map.h"

namespace tarvela::mask {

struct BaselineNumber {
  int64_t number = 0;          // may pass the largest valid number
  bool fromPrevious = false;   // taken from an entry of the previous map
  std::u16string placeholder;  // "[" + code + "_" + number + "]"
};

// One number per span, in the order of `spans`.
// REQUIRES: `text` holds no placeholder token of the fifteen categories that
// is not a valid Placeholder (the caller blanks them).
std::vector<BaselineNumber> baselineNumbers(std::u16string_view text, const detect::SpanList& spans,
                                            const MapEntries& previous);

// The baseline person key of a name as one string: the words that are not
// common given names (lower case, in order), "|", the given names (lower
// case, sorted); a name of given names only keeps its last one as surname.
std::u16string baselinePersonKey(std::u16string_view name);

}  // namespace tarvela::mask
