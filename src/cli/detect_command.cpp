// tarvela-cli detect: the spans of personal data in a document.
//
//   detect [--json] [--text] [--dictionary FILE] [--subjects FILE] [--engine main|baseline|combined] FILE
//
// Runs ingestion and reduction as the pipeline does, then detection, and
// prints one span per line: type, start, end (UTF-16 offsets in the reduced
// Markdown), source and value (tabs, line breaks and backslashes escaped).
// --text detects on the file's decoded text as it is, without reduction.
// --dictionary adds the user's entries to detection; --subjects adds the
// occurrences of every variant of each subject that a user could confirm.
// --json prints { "file", "text" length, "spans": [ {type, start, end, value,
// source} ] } instead. --engine main or baseline prints one detection engine's
// own spans instead of the combined result (for diagnosis).
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/pipeline.h"
#include "cli/command.h"
#include "cli/document_loading.h"
#include "core/utf.h"
#include "detect/engines/baseline_engine.h"
#include "detect/engines/main_engine.h"
#include "detect/recognize.h"
#include "ingest/text_decoding.h"

namespace tarvela::cli {
namespace {

std::string escaped(std::u16string_view value) {
  std::string out;
  for (char c : toUtf8(value)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

int runDetect(const std::vector<std::string>& args, const Context& context) {
  Options options;
  std::vector<std::string> valueFlags = kUserListFlags;
  valueFlags.push_back("--engine");
  if (!parseOptions(args, valueFlags, {"--json", "--text"}, options)) return 2;
  const std::string engine = options.value("--engine", "combined");
  if (engine != "combined" && engine != "main" && engine != "baseline") {
    return usageError("--engine takes main, baseline or combined");
  }
  if (options.positional.size() != 1) return usageError("detect takes one FILE");
  const std::string& path = options.positional[0];
  UserLists lists;
  if (!readUserLists(options, lists)) return 2;

  std::u16string text;
  detect::SpanList spans;
  if (options.has("--text")) {
    text = decodeText(readFileBytes(path));
    detect::RecognitionOptions recognition;
    recognition.dictionary = lists.dictionary;
    spans = detect::recognize(text, recognition);
  } else {
    AnalysisOptions analysis;
    analysis.dictionary = lists.dictionary;
    DocumentJob job = analysePath(path, analysis, context);
    text = std::move(job.markdown);
    spans = std::move(job.spans);
  }
  if (engine != "combined") {
    detect::RecognitionOptions recognition;
    recognition.dictionary = lists.dictionary;
    spans = engine == "main" ? detect::mainEngine(text, recognition) : detect::baselineEngine(text, recognition);
  }
  confirmEveryVariant(text, lists.subjectsText, spans);

  if (options.has("--json")) {
    nlohmann::ordered_json out;
    out["file"] = path;
    out["length"] = text.size();
    out["spans"] = nlohmann::json::array();
    for (const auto& s : spans) {
      out["spans"].push_back(
          {{"type", s.type.str()},
           {"start", s.start},
           {"end", s.end},
           {"value", toUtf8(s.value)},
           {"source", std::string(detect::sourceName(s.source))}});
    }
    std::cout << out.dump(2) << "\n";
  } else {
    for (const auto& s : spans) {
      std::cout << s.type << '\t' << s.start << '\t' << s.end << '\t' << detect::sourceName(s.source) << '\t' << escaped(s.value) << '\n';
    }
  }
  return 0;
}

const CommandRegistration registration{
    "detect", "detect [--json] [--text] [--dictionary FILE] [--subjects FILE] [--engine main|baseline|combined] FILE",
    runDetect};

}  // namespace
}  // namespace tarvela::cli
