// Splitting a text into parts that each fit a token limit.
//
// The parts are consecutive slices of the text: put together without their
// header lines they give the text back exactly. With two or more parts each
// begins with the header "<!-- parte {i} di {n} -->" and a line feed, and each
// part, header included, counts at most `limit` tokens in the given family. A
// cut never falls inside a placeholder such as "[PERSONA_12]" nor inside a
// surrogate pair. A text within the limit comes back alone, without a header.
//
// The text is first cut into short segments (at spaces, line feeds and every
// ⌊limit/4⌋ characters, at most 256) whose counts, summed, plan the parts; each
// part then needs only a few exact counts. Slice counts are memoised and the
// piece cache of the token counter serves the exact checks, so the whole run
// costs a few passes of the tokenizer over the text.
//
// Thread-safety: pure; each call has its own counter and memo, so calls may
// run on any thread; a stop request ends a call at once (it returns nothing).
// Errors: throws Failure TokenLimitTooLow for a limit that is not finite or
// below 50; TokenSplitLimit when one atom and its header do not fit, or when
// 20 builds do not agree on the number of parts; SpecialToken for a text with
// a special token.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "reduce/tokens/tokenizer.h"

namespace tarvela {

// Progress as a fraction from 0 to 1; called only when the whole percentage
// grows, so never going backwards and at most 101 times per split.
using SplitProgress = std::function<void(double)>;

// The smallest accepted limit.
inline constexpr double kMinSplitLimit = 50;

// The header line in front of part `index` (from 1) of `count`, with its line feed.
std::u16string partHeader(size_t index, size_t count);

// Splits `text`; see the file comment. When `stop` is requested the call
// returns an empty list as soon as it notices (within a few milliseconds);
// every other result holds at least one part.
std::vector<std::u16string> splitByTokens(std::u16string_view text, double limit,
                                          TokenFamily family = TokenFamily::claude,
                                          const SplitProgress& onProgress = {}, std::stop_token stop = {});

}  // namespace tarvela
