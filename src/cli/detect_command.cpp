// tarvela-cli detect: the spans of personal data in a document.
//
//   detect [--json] [--text] FILE
//
// Runs ingestion and reduction as the pipeline does, then detection, and
// prints one span per line: type, start, end (UTF-16 offsets in the reduced
// Markdown), source and value (tabs, line breaks and backslashes escaped).
// --text detects on the file's decoded text as it is, without reduction.
// --json prints { "file", "text" length, "spans": [ {type, start, end, value,
// source} ] } instead.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/pipeline.h"
#include "cli/command.h"
#include "cli/document_loading.h"
#include "core/utf.h"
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
  if (!parseOptions(args, {}, {"--json", "--text"}, options)) return 2;
  if (options.positional.size() != 1) return usageError("detect takes one FILE");
  const std::string& path = options.positional[0];

  std::u16string text;
  detect::SpanList spans;
  if (options.has("--text")) {
    text = decodeText(readFileBytes(path));
    spans = detect::recognize(text);
  } else {
    DocumentJob job = analysePath(path, AnalysisOptions{}, context);
    text = std::move(job.markdown);
    spans = std::move(job.spans);
  }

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

const CommandRegistration registration{"detect", "detect [--json] [--text] FILE", runDetect};

}  // namespace
}  // namespace tarvela::cli
