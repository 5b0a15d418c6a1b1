// Recognition options: what a caller adds to or removes from detection.
//
// `dictionary` holds the user's terms (each found wherever it occurs, with its
// own category, "RISERVATO" by default), `disabled` the categories whose spans
// are not wanted, `nerSpans` spans supplied from elsewhere and added unchanged.
// An options record that is present but empty counts as no options.
//
// Thread-safety: plain values.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

struct DictionaryEntry {
  std::u16string term;
  std::string type = "RISERVATO";
};

struct RecognitionOptions {
  std::vector<DictionaryEntry> dictionary;
  std::vector<std::string> disabled;
  SpanList nerSpans;

  bool empty() const noexcept { return dictionary.empty() && disabled.empty() && nerSpans.empty(); }
  bool isDisabled(std::string_view code) const noexcept {
    return std::find(disabled.begin(), disabled.end(), code) != disabled.end();
  }
};

// Filled by the main engine for the combined detection.
struct DetectionInfo {
  bool hasPersonCandidate = false;
};

}  // namespace tarvela::detect
