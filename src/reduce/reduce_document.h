// reduceDocument: turns the page texts of a document into one compact
// Markdown text.
//
// Two modes. Lean ("snella", the default) removes running headers and footers,
// page numbers, tables of contents, OCR noise lines (when `ocrNoise` is set),
// duplicate paragraphs and duplicate line runs, then does what Faithful does.
// Faithful ("fedele") removes no content: it normalises spaces and line breaks,
// rejoins hyphenated and wrapped lines, compacts pipe tables and replaces
// links that recur by numbered references. The result never costs more tokens
// than the pages joined with blank lines; when it would, that joined text is
// returned unchanged with zero counters.
//
// Thread-safety: pure; every call owns its state. Runs in time linear in the
// text (hash sets over lines), counting whole texts with the tokenizer at most
// three times.
// Errors: throws Failure with the tokenizer's message when the text holds a
// special token that cannot be counted. Any other input, including invalid
// UTF-16, is reduced.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

enum class ReductionMode { snella, fedele };

// "snella" / "fedele"; nullopt for any other name.
std::optional<ReductionMode> reductionModeFromName(std::string_view name) noexcept;
std::string_view reductionModeName(ReductionMode mode) noexcept;

struct ReductionOptions {
  ReductionMode mode = ReductionMode::snella;
  // Remove OCR noise lines; the pipeline sets it for PDF input only.
  bool ocrNoise = true;
};

struct ReductionStats {
  int removedHeaderFooterLines = 0;
  int removedDuplicateParagraphs = 0;  // duplicate paragraphs plus duplicate lines
  int removedPageNumbers = 0;
  int joinedHyphenations = 0;
  int removedNoiseLines = 0;  // including noise lines replaced by their e-mail addresses

  bool operator==(const ReductionStats&) const = default;
};

struct ReductionResult {
  std::u16string markdown;
  ReductionStats stats;
  // What the Lean steps removed, in removal order: header, footer, page-number,
  // noise and table-of-contents lines as they were; duplicate paragraphs and
  // lines trimmed.
  std::vector<std::u16string> removed;
};

ReductionResult reduceDocument(const std::vector<std::u16string>& pages, const ReductionOptions& options = {});

}  // namespace tarvela
