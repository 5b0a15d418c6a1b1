/*
 * Turns a document job and its spans into the finished result: masked text, map, token costs,
 * counts and receipt. Masking runs first, because the costs, the result's name and the receipt are
 * all worked out from its output; the masked text and map are moved into the result last. Stamping
 * the map with a document identity is a separate step for the caller, done on the finished
 * result's map.
 */
#include "app/build_result.h"

#include <algorithm>
#include <unordered_set>

#include "core/job_stop.h"
#include "detect/recognize.h"
#include "mask/file_name_masking.h"
#include "mask/placeholder.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela {

const TokenCost& referenceCost(const std::vector<TokenCost>& costs) {
  // The list must not be empty: when the model is not in it, the first entry is returned. The
  // reference points into the caller's vector.
  const auto it =
      std::find_if(costs.begin(), costs.end(), [](const TokenCost& c) { return c.model == "claude-sonnet-5"; });
  return it != costs.end() ? *it : costs.front();
}

JobResult buildResult(const DocumentJob& job, const detect::SpanList& spans, const ResultOptions& options) {
  const JobStopScope scope(options.stop);
  static const detect::SpanList kNoSpans;
  // Without protection masking still runs, with no spans, so both paths yield a text, a map and
  // counts for the steps below.
  mask::MaskResult masked =
      options.protect
          ? mask::mask(job.markdown, spans, options.previousMap, job.recognitionOptions, options.subjects)
          : mask::mask(job.markdown, kNoSpans, options.previousMap, {}, {});

  JobResult result;
  // A negative rawTokens means the job carries no count, so the raw text is counted here.
  const int64_t rawBefore = job.rawTokens >= 0 ? job.rawTokens : countTokens(job.rawText);
  // An output equal to the raw text (nothing reduced or replaced) is not counted again.
  const int64_t rawAfter = masked.text == job.rawText ? rawBefore : countTokens(masked.text);
  result.costs = tokenCostsOfCounts(rawBefore, rawAfter);
  // Refers into result.costs, which must stay unchanged until the receipt has taken its numbers.
  const TokenCost& reference = referenceCost(result.costs);

  result.name = options.protect ? mask::maskFileName(job.fileName, masked.map,
                                                     [](std::u16string_view text) { return detect::recognize(text); })
                                : job.fileName;

  stopPoint();
  ReceiptInput receipt;
  receipt.fileName = result.name;
  receipt.sha256Original = job.originalSha256;
  receipt.output = masked.text;
  if (job.reductionApplied) receipt.operations.emplace_back("riduzione");
  if (options.protect) receipt.operations.emplace_back("protezione");
  receipt.replaced = masked.counts;
  receipt.reviewedByUser = false;
  receipt.tokens = ReceiptTokens{reference.before, reference.after};
  receipt.now = options.now;
  receipt.language = options.language;
  result.receipt = makeReceipt(receipt);

  // Moved only now, since the name and the receipt above still read from masked.
  result.output = std::move(masked.text);
  result.map = std::move(masked.map);
  result.counts = std::move(masked.counts);
  result.maxTokens = options.maxTokens;
  return result;
}

void stampDocument(mask::SessionMap& map, const std::string& sourceId, const std::u16string& documentName) {
  // A map without a current original has nothing to stamp and is left as it is.
  if (!map.currentOriginal) return;
  map.currentOriginal->source = sourceId;
  // Keeps at most 4096 UTF-16 units of the name.
  map.currentOriginal->documentName = documentName.substr(0, 4096);
}

// Counts distinct placeholders: "[CF_1] [CF_1] [EMAIL_2]" gives 2, as the set drops the repeat.
size_t countPlaceholders(std::u16string_view text) {
  std::unordered_set<std::u16string> distinct;
  mask::placeholderPattern().forEach(text, [&](const Regex::Match& m) {
    distinct.emplace(m.group(text, 0));
    return true;
  });
  return distinct.size();
}

}  // namespace tarvela
