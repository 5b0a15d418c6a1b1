// tarvela-cli reduce: the pipeline as far as reduction, then the output.
//
//   reduce [--mode snella|fedele|domanda] [--question TEXT] [--no-reduce]
//          [--format md|txt|pdf] [--split N [-d DIR]] [-o OUT] [--json] FILE
//
// The rendered document goes to stdout (or OUT); with --split N it is cut into
// parts of at most N tokens (Claude family) and, with -d, each part is written
// to DIR under its produced file name. Token figures go to stderr; --json
// prints the reduction counters, what was removed and the token figures as
// JSON on stdout instead of the document (which then needs -o or -d).
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/pipeline.h"
#include "cli/batch_run.h"
#include "cli/command.h"
#include "cli/document_loading.h"
#include "core/failure.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "output/file_names.h"
#include "output/output_formats.h"
#include "output/render_output.h"
#include "reduce/split_by_tokens.h"
#include "reduce/tokens/token_costs.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela::cli {
namespace {

int runReduce(const std::vector<std::string>& args, const Context& context) {
  Options options;
  std::vector<std::string> valueFlags = kPipelineValueFlags;
  valueFlags.insert(valueFlags.end(), {"--split", "-o", "-d", "--zip"});
  if (!parseOptions(args, valueFlags, {"--no-reduce", "--json"}, options)) return 2;
  if (options.has("--zip")) {
    if (options.positional.empty()) return usageError("reduce --zip takes one or more FILEs");
    if (options.has("-o") || options.has("-d") || options.has("--split") || options.has("--json")) {
      return usageError("with --zip the archive holds the outputs: no -o, -d, --split or --json");
    }
    return runBatchCommand(options.positional, false, options, context);
  }
  if (options.positional.size() != 1) return usageError("reduce takes one FILE (several with --zip OUT)");
  PipelineOptions pipeline;
  if (!readPipelineOptions(options, pipeline)) return 2;
  const std::string& format = pipeline.format;
  double splitLimit = 0;
  if (options.has("--split")) {
    try {
      splitLimit = std::stod(options.value("--split"));
    } catch (const std::exception&) {
      return usageError("--split takes a number of tokens");
    }
  }
  const bool json = options.has("--json");
  const std::string outPath = options.value("-o"), outDir = options.value("-d");
  if (json && outPath.empty() && outDir.empty()) return usageError("--json prints the figures: give -o or -d for the document");

  const std::string& path = options.positional[0];
  AnalysisOptions& analysis = pipeline.analysis;
  analysis.detect = false;
  DocumentJob job = analysePath(path, analysis, context);
  if (isBlank(job.markdown)) throw job.kind == "pdf" ? Failure::noTextAfterOcr() : Failure::noText();

  // The unchanged text (reduction off) is not counted again.
  const int64_t after = job.markdown == job.rawText ? job.rawTokens : countTokens(job.markdown);
  const std::vector<TokenCost> costs = tokenCostsOfCounts(job.rawTokens, after);
  std::vector<std::u16string> parts{job.markdown};
  if (splitLimit > 0) parts = splitByTokens(job.markdown, splitLimit, TokenFamily::claude);

  const Language lang = context.language;
  const std::u16string base = baseName(job.fileName);
  std::vector<std::string> written;
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    RenderedOutput rendered = renderOutput(parts[i], format, base);
    if (!outDir.empty()) {
      const std::u16string name = preparedFileName(base, outputFormat(format).extension, static_cast<int>(i) + 1,
                                                   static_cast<int>(parts.size()), lang);
      const std::string file = (std::filesystem::path(outDir) / toUtf8(name)).string();
      writeOutput(file, rendered.bytes);
      written.push_back(file);
    } else {
      joined += rendered.bytes;
    }
  }
  if (outDir.empty() && (!json || !outPath.empty())) writeOutput(outPath, joined);

  const TokenCost& openai = costOf(costs, "gpt-generic");
  const TokenCost& claude = costOf(costs, "claude-sonnet-5");
  if (json) {
    nlohmann::ordered_json out;
    out["file"] = toUtf8(job.fileName);
    out["kind"] = job.kind;
    out["pageCount"] = job.pageCount;
    out["mode"] = !analysis.reduce ? "none" : options.value("--mode", "snella");
    const ReductionStats& s = job.reductionStats;
    out["stats"] = {{"removedHeaderFooterLines", s.removedHeaderFooterLines},
                    {"removedDuplicateParagraphs", s.removedDuplicateParagraphs},
                    {"removedPageNumbers", s.removedPageNumbers},
                    {"joinedHyphenations", s.joinedHyphenations},
                    {"removedNoiseLines", s.removedNoiseLines}};
    out["removed"] = nlohmann::json::array();
    for (const auto& r : job.removed) out["removed"].push_back(toUtf8(r));
    out["tokens"] = {{"openai", {{"before", openai.before}, {"after", openai.after}, {"savedPct", openai.savedPct}}},
                     {"claude", {{"before", claude.before}, {"after", claude.after}, {"savedPct", claude.savedPct}}}};
    out["parts"] = parts.size();
    if (!written.empty()) out["files"] = written;
    out["unprocessedPages"] = job.unprocessedPages;
    std::cout << out.dump(2) << "\n";
  }
  const bool en = lang == Language::en;
  printTokenFigures(costs, lang);
  if (parts.size() > 1) std::cerr << (en ? " · parts: " : " · parti: ") << parts.size();
  std::cerr << "\n";
  if (!job.unprocessedPages.empty()) {
    std::cerr << (en ? "Pages without readable text:" : "Pagine senza testo leggibile:");
    for (int p : job.unprocessedPages) std::cerr << " " << p;
    std::cerr << "\n";
  }
  return 0;
}

const CommandRegistration registration{
    "reduce",
    "reduce [--mode snella|fedele|domanda] [--question TEXT] [--no-reduce] [--format md|txt|pdf] [--split N [-d DIR]] "
    "[-o OUT] [--json] FILE | --zip OUT FILE…",
    runReduce};

}  // namespace
}  // namespace tarvela::cli
