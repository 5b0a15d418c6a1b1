#include "detect/pipeline/combined_detection.h"

#include "core/job_stop.h"
#include "detect/engines/baseline_engine.h"
#include "detect/engines/main_engine.h"
#include "detect/engines/shared_findings.h"
#include "detect/identifiers/wallet.h"
#include "detect/merge.h"
#include "detect/overlap_tester.h"
#include "detect/persons/baseline_person_trim.h"
#include "detect/pipeline/finance_filter.h"
#include "detect/pipeline/labelled_rerun.h"
#include "detect/pipeline/particle_names.h"
#include "detect/pipeline/reference_zones.h"
#include "detect/pipeline/single_number_cache.h"

namespace tarvela::detect {
namespace {

SpanList withContext(SpanList spans, const std::shared_ptr<const IdentityContext>& context) {
  for (Span& s : spans) s.context = context;
  return spans;
}

SpanList withoutContext(SpanList spans) {
  for (Span& s : spans) s.context.reset();
  return spans;
}

}  // namespace

SpanList combinedDetection(std::u16string_view text, const RecognitionOptions& options) {
  // 1. A text that differs from the last one only in its single number gives the same spans.
  std::optional<CacheKey> key;
  if (options.empty()) {
    key = singleNumberKey(text);
    if (key) {
      if (auto entry = cachedEntry(key->key)) {
        auto context = std::make_shared<IdentityContext>(IdentityContext{std::u16string(text), entry->old, entry});
        return withContext(entry->spans, context);
      }
    }
  }

  // 2–3. Keep test: the finance-vocabulary filter, then the reference-zone veto
  // for spans not supplied by the user.
  std::vector<std::pair<size_t, size_t>> allZones, leiZones;
  for (const ReferenceZone& z : referenceZones(text)) {
    allZones.emplace_back(z.start, z.end);
    if (z.lei) leiZones.emplace_back(z.start, z.end);
  }
  OverlapTester anyZone(allZones), leiZone(leiZones);
  FinanceFilter finance(text);
  auto keep = [&](const Span& s) {
    if (finance.rejects(s)) return false;
    if (s.fromUser()) return true;
    if (s.type == "DATA") return !anyZone.overlaps(s.start, s.end);
    return !leiZone.overlaps(s.start, s.end);
  };
  auto filtered = [&](SpanList spans) {
    SpanList out;
    out.reserve(spans.size());
    for (Span& s : spans) {
      if (keep(s)) out.push_back(std::move(s));
    }
    return out;
  };

  // 4–6. The main engine's spans, with the baseline engine's in the gaps (its
  // person names without a word that merely opens the sentence).
  DetectionInfo info;
  SharedFindings shared(text);
  SpanList main = filtered(mainEngine(text, options, &info, &shared));
  stopPoint();
  SpanList baseline = filtered(trimBaselinePersons(text, baselineEngine(text, options, &shared)));
  stopPoint();
  SpanList result = gapFill(text, std::move(main), baseline);
  stopPoint();

  // 7. Wallet addresses replace the rule spans they overlap.
  if (!options.isDisabled("RISERVATO")) {
    SpanList wallets;
    detectWalletAddresses(text, wallets);
    if (!wallets.empty()) {
      OverlapTester walletTester(wallets);
      SpanList rest;
      for (Span& s : result) {
        if (s.fromUser() || !walletTester.overlaps(s.start, s.end)) rest.push_back(std::move(s));
      }
      result = gapFill(text, std::move(rest), wallets);
    }
  }

  // 8. Texts that can hold names: a second reading of labelled fields.
  if (info.hasPersonCandidate) result = labelledRerun(text, options, std::move(result), keep, &shared);
  stopPoint();

  // 9. Names with surname particles.
  result = applyParticleNameRule(text, std::move(result), options);
  stopPoint();

  // 10. Remember the result when the text's number is not part of any span.
  std::shared_ptr<const CacheEntry> entry;
  if (key) {
    OverlapTester resultTester(result), baselineTester(baseline);
    if (!resultTester.overlaps(key->start, key->end) && !baselineTester.overlaps(key->start, key->end)) {
      entry = std::make_shared<CacheEntry>(CacheEntry{key->key, withoutContext(result), baseline});
      storeEntry(entry);
    }
  }

  // 11. Every span carries the result's identity context.
  auto context = std::make_shared<IdentityContext>(IdentityContext{std::u16string(text), std::move(baseline), entry});
  return withContext(std::move(result), context);
}

SpanList baselineSpansOfResult(std::u16string_view text, const SpanList& spans, const RecognitionOptions& options) {
  for (const Span& s : spans) {
    if (s.context && s.context->text == text) return s.context->old;
  }
  return trimBaselinePersons(text, baselineEngine(text, options));
}

}  // namespace tarvela::detect
