// Labelled mode of the main engine: how a run uses the labelled-field pass's
// spans.
//
// The labelled person values join the explicit name spans (and are
// remembered); the labelled companies are held and admitted at the end, unless
// a confirmed person stands in their place — a name with a given name, a
// remembered labelled person value, or a name after a personal label. The
// non-name zones (field values that are not names) veto person and company
// spans inside them.
//
// Thread-safety: one object per engine run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "detect/labelled/labelled_fields.h"
#include "detect/overlap_tester.h"
#include "detect/span.h"

namespace tarvela::detect {

class ScratchContext;

class LabelledMode {
 public:
  // REQUIRES: `text` outlives the object.
  LabelledMode(std::u16string_view text, const SpanList& labelled);

  // The labelled PERSONA spans, for the explicit list.
  const SpanList& persons() const noexcept { return persons_; }

  // True when [start, end) overlaps a non-name zone (zones found on first use).
  bool nonNames(size_t start, size_t end);

  // Admits the held companies into `list`, removing the PERSONA spans they overlap.
  void addCompanies(SpanList& list, ScratchContext& context);

 private:
  std::u16string_view text_;
  SpanList persons_;
  SpanList companies_;
  std::unordered_set<std::u16string> personValues_;  // lower-cased, "’" as "'"
  std::optional<OverlapTester> zones_;
};

}  // namespace tarvela::detect
