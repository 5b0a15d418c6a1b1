// Markdown compaction applied at the end of both reduction modes: pipe tables
// without padding, and numbered references for links that recur.
//
// Thread-safety: pure functions. compactTables never throws; the link step
// counts tokens and so may throw Failure (special token).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reduce/tokens/tokenizer.h"

namespace tarvela::reduce {

// Rewrites every pipe-table row with trimmed cells ("| a |  b |" -> "|a|b|",
// "| :--- | ---: |" -> "|:-|-:|"); other lines are unchanged.
// Works in place.
void compactTables(std::u16string& text);

// A text together with its token count ("openai" family).
struct CountedText {
  std::u16string text;
  int64_t tokens = 0;
};

// Replaces every link of at least 20 characters that occurs twice or more by
// a marker "[L1]", "[L2]"… and lists the markers at the end ("[L1]: https://…"),
// keeping the result only when it costs strictly fewer tokens. A text that
// already holds a marker such as "[L2]" or "[R1]" is left alone. The returned
// count is filled in when the step had to count (tokens < 0 otherwise).
CountedText linkReferences(std::u16string text, TokenCounter& counter);

}  // namespace tarvela::reduce
