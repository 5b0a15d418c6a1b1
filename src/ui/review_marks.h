// The marks of the review panel, computed from the text it shows:
//   - a chip for every Placeholder ("[PERSONA_1]"), with the value it stands for;
//   - an uncovered mark for every long number in clear (a digit, at least five
//     digits, spaces, ".", "/" or "-", and a final digit, touching no letter or
//     digit), except year/number references ("2024/1234") and 20-character
//     codes with "00" in their fifth and sixth places;
//   - an uncovered mark for every occurrence, in clear, of a value the review
//     knows (detected, added or confirmed) or a form of a Session map entry
//     (its value or one of its variants).
// Marks are sorted by start, longer first, and never overlap: a mark that
// starts inside the previous one is dropped.
//
// Thread-safety: pure function; the panel runs it off the GUI thread on long
// texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mask/session_map.h"

namespace tarvela::ui {

struct Mark {
  enum class Kind { Chip, Uncovered };
  Kind kind = Kind::Chip;
  size_t start = 0;
  size_t end = 0;          // exclusive
  std::u16string original;  // chips: the value the Placeholder stands for
  bool reviewValue = false;  // uncovered: the text is a value the review knows
};

// `map` may be null. `reviewValues` are the review's values (detected ones,
// excluded or not, added ones and confirmed variants).
std::vector<Mark> computeMarks(std::u16string_view text, const mask::SessionMap* map,
                               const std::vector<std::u16string>& reviewValues);

}  // namespace tarvela::ui
