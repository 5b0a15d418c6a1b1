// tarvela-cli extract [--json] FILE: the ingested document, as raw text (pages
// joined by blank lines) or as JSON with its kind, pages and unprocessed pages.
#include <nlohmann/json.hpp>

#include "app/pipeline.h"
#include "cli/command.h"
#include "cli/document_loading.h"
#include "core/utf.h"

namespace tarvela::cli {
namespace {

int runExtract(const std::vector<std::string>& args, const Context& context) {
  Options options;
  if (!parseOptions(args, {"-o"}, {"--json"}, options)) return 2;
  if (options.positional.size() != 1) return usageError("extract takes one FILE");
  IngestedDocument document = ingestFile(options.positional[0], context);
  std::string out;
  if (options.has("--json")) {
    nlohmann::ordered_json json;
    json["kind"] = document.kind;
    json["pages"] = nlohmann::json::array();
    for (const auto& page : document.pages) json["pages"].push_back(toUtf8(page));
    json["unprocessedPages"] = unprocessedPages(document);
    out = json.dump() + "\n";
  } else {
    out = toUtf8(joinPages(document.pages)) + "\n";
  }
  writeOutput(options.value("-o"), out);
  return 0;
}

const CommandRegistration registration{"extract", "extract [--json] [-o OUT] FILE", runExtract};

}  // namespace
}  // namespace tarvela::cli
