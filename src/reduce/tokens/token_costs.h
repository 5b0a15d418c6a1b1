// The model table and the token-cost records built on it.
//
// modelTable() is the fixed list of models the program prices; tokenCosts()
// counts a text before and after reduction once (raw o200k_base counts, one
// fresh TokenCounter) and derives one record per model, in the order of the
// table: Claude models carry the Claude-adjusted counts, the OpenAI model the
// raw ones.
//
// Error contract: tokenCosts may throw Failure (a special token in either
// text, see tokenizer.h). Thread-safety: pure functions; the table is
// immutable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reduce/tokens/tokenizer.h"

namespace tarvela {

struct ModelInfo {
  std::string id;       // identifier used by the rest of the program
  std::string label;    // display text, the same in both interface languages
  TokenFamily family;   // counting family
  double usdPerMTokIn;  // list price, US dollars per million input tokens
  int64_t contextTokens;
};

struct TokenCost {
  std::string model;  // the model's id
  std::string label;
  int64_t before = 0;  // tokens of the "before" text in the model's family
  int64_t after = 0;
  double eurBefore = 0;  // before / 1,000,000 × usdPerMTokIn × currency factor, unrounded
  double eurAfter = 0;
  // (1 − after / before) × 100 rounded to one decimal place, halves towards
  // +infinity; 0 when before is 0; negative when the text grew.
  double savedPct = 0;
};

// The priced models, in display order.
const std::vector<ModelInfo>& modelTable();

// The percentage saved between two counts, rounded as TokenCost::savedPct.
double savedPercentage(int64_t before, int64_t after) noexcept;

// One record per model of modelTable(). May throw Failure (special token).
std::vector<TokenCost> tokenCosts(std::u16string_view textBefore, std::u16string_view textAfter,
                                  double currencyFactor = 0.86);

// The same records from the two texts' o200k_base counts, for callers that
// counted the "before" text once already.
std::vector<TokenCost> tokenCostsOfCounts(int64_t rawBefore, int64_t rawAfter, double currencyFactor = 0.86);

}  // namespace tarvela
