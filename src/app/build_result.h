// Building the result of a document: the protected (or plain) output text,
// its Session map, token costs, the Receipt and the output's base name.
//
// buildResult runs after every review change, so it does only what the
// result needs: masking (always, so that the map describes the output even
// without protection), one token count of the output (the raw text was
// counted once by the analysis), the masked file name and the Receipt.
// The caller stamps the map's current record with the document's source id
// and name (`stampDocument`).
//
// May throw Failure (masking's errors: an invalid previous map, no free
// Placeholder number, an output too long to describe).
// Thread-safety: pure function of its arguments; callers run it off the GUI thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/pipeline.h"
#include "core/language.h"
#include "mask/masking.h"
#include "mask/session_map.h"
#include "output/receipt.h"
#include "reduce/tokens/token_costs.h"

namespace tarvela {

struct ResultOptions {
  bool protect = false;
  // An earlier map of the same document, so that values keep their Placeholders.
  const mask::SessionMap* previousMap = nullptr;
  std::vector<mask::Subject> subjects;
  std::optional<int64_t> maxTokens;  // token limit per part; absent: no splitting
  Language language = Language::en;  // of the Receipt's notice
  std::optional<std::chrono::system_clock::time_point> now;  // the Receipt's time; default: now
  // The job's stop signal: once requested, buildResult throws JobStopped.
  std::stop_token stop;
};

struct JobResult {
  std::u16string output;  // the masked (or, without protection, unchanged) Markdown
  mask::SessionMap map;
  std::vector<TokenCost> costs;
  Receipt receipt;
  std::u16string name;          // the input file name, masked when protecting
  std::optional<int64_t> maxTokens;
  mask::CategoryCounts counts;  // occurrences replaced per category, in order of first replacement
};

// `spans` are the accepted spans over job.markdown (ignored without protection).
JobResult buildResult(const DocumentJob& job, const detect::SpanList& spans, const ResultOptions& options);

// The cost entry of the model the Receipt and the screens quote ("claude-sonnet-5").
const TokenCost& referenceCost(const std::vector<TokenCost>& costs);

// The map with its current record naming the document it describes.
void stampDocument(mask::SessionMap& map, const std::string& sourceId, const std::u16string& documentName);

// The number of distinct Placeholders in a text.
size_t countPlaceholders(std::u16string_view text);

}  // namespace tarvela
