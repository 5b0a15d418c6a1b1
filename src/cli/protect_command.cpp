// tarvela-cli protect: the whole Protect road with every detected value
// accepted, as a user who accepts the review unchanged.
//
//   protect [--mode snella|fedele|domanda] [--question TEXT] [--no-reduce]
//           [--format md|txt|pdf] [--dictionary FILE] [--subjects FILE] [-o OUT]
//           [--map-out MAP [--passphrase-file PW]] [--receipt BASE] [--json] FILE
//
// The protected document goes to stdout (or OUT). With --map-out the Session
// map is written there as an encrypted Map file, which `restore` reads; its
// passphrase comes from a file or the terminal, and is checked before any
// work starts. With --receipt the Receipt is written as BASE.receipt.md and
// BASE.receipt.json (".ricevuta" in Italian). All files are written together
// or not at all. Standard error gets the number of values replaced per
// category and the token figures, never a value. --json prints the result
// record on stdout instead of the document (which then needs -o).
// --dictionary adds the user's entries to detection; with --subjects every
// variant of each subject that a user could confirm is confirmed, so that all
// of them share the subject's Placeholder.
// With --zip OUT, one or more FILEs are prepared as a batch (cli/batch_run.h).
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/build_result.h"
#include "cli/batch_run.h"
#include "cli/command.h"
#include "cli/document_loading.h"
#include "cli/passphrase_input.h"
#include "core/crypto.h"
#include "core/failure.h"
#include "core/utf.h"
#include "mask/map_file.h"
#include "mask/map_history.h"
#include "output/file_names.h"
#include "output/output_formats.h"
#include "output/receipt.h"
#include "output/render_output.h"

namespace tarvela::cli {
namespace {

// The map passphrase: read before any work, so a bad one costs nothing.
std::u16string mapPassphrase(const Options& options, const Context& context) {
  std::u16string passphrase = readPassphrase(options, context);
  if (passphrase.size() < 8) {
    wipe(passphrase);
    throw Failure::passphraseTooShort();
  }
  if (isBlank(passphrase)) {
    wipe(passphrase);
    throw Failure::passphraseBlank();
  }
  return passphrase;
}

void printCounts(const mask::CategoryCounts& counts, Language language) {
  const bool en = language == Language::en;
  if (counts.empty()) {
    std::cerr << (en ? "No personal data found to replace.\n" : "Nessun dato personale trovato da sostituire.\n");
    return;
  }
  std::cerr << (en ? "Replaced:" : "Sostituiti:");
  for (const auto& [code, count] : counts) std::cerr << ' ' << code << ' ' << count;
  std::cerr << '\n';
}

nlohmann::ordered_json resultJson(const JobResult& result) {
  nlohmann::ordered_json out;
  out["name"] = toUtf8(result.name);
  out["output"] = toUtf8(result.output);
  out["counts"] = nlohmann::ordered_json::object();
  for (const auto& [code, count] : result.counts) out["counts"][code] = count;
  // Placeholders with their category, never their values.
  out["placeholders"] = nlohmann::ordered_json::array();
  for (const auto& [placeholder, entry] : result.map.entries) {
    out["placeholders"].push_back({{"placeholder", toUtf8(placeholder)}, {"type", entry.type}});
  }
  out["costs"] = nlohmann::ordered_json::array();
  for (const TokenCost& c : result.costs) {
    out["costs"].push_back({{"model", c.model}, {"before", c.before}, {"after", c.after}, {"savedPct", c.savedPct}});
  }
  out["receipt"] = nlohmann::ordered_json::parse(receiptToJson(result.receipt));
  return out;
}

int runProtect(const std::vector<std::string>& args, const Context& context) {
  Options options;
  std::vector<std::string> valueFlags = kPipelineValueFlags;
  valueFlags.insert(valueFlags.end(), kUserListFlags.begin(), kUserListFlags.end());
  valueFlags.insert(valueFlags.end(), {"-o", "--map-out", "--passphrase-file", "--receipt", "--zip"});
  if (!parseOptions(args, valueFlags, {"--no-reduce", "--json"}, options)) return 2;
  if (options.has("--zip")) {
    if (options.has("--dictionary") || options.has("--subjects")) {
      return usageError("--dictionary and --subjects apply to one FILE, not to --zip");
    }
    if (options.positional.empty()) return usageError("protect --zip takes one or more FILEs");
    if (options.has("-o") || options.has("--receipt") || options.has("--json")) {
      return usageError("with --zip the archive holds the outputs and receipts: no -o, --receipt or --json");
    }
    return runBatchCommand(options.positional, true, options, context);
  }
  if (options.positional.size() != 1) return usageError("protect takes one FILE (several with --zip OUT)");
  PipelineOptions pipeline;
  if (!readPipelineOptions(options, pipeline)) return 2;
  const std::string& format = pipeline.format;
  const bool json = options.has("--json");
  const std::string outPath = options.value("-o");
  if (options.has("--passphrase-file") && !options.has("--map-out")) {
    return usageError("--passphrase-file goes with --map-out");
  }
  const std::string& path = options.positional[0];
  if (path == "-" && options.has("--map-out") && !options.has("--passphrase-file")) {
    return usageError("with the document on standard input, give the passphrase with --passphrase-file");
  }

  std::u16string passphrase;
  if (options.has("--map-out")) passphrase = mapPassphrase(options, context);
  struct Wipe {
    std::u16string& secret;
    ~Wipe() { wipe(secret); }
  } wipePassphrase{passphrase};

  const AnalysisOptions& analysis = pipeline.analysis;
  const DocumentJob job = analysePath(path, analysis, context);
  if (isBlank(job.markdown)) throw job.kind == "pdf" ? Failure::noTextAfterOcr() : Failure::noText();

  ResultOptions resultOptions;
  resultOptions.protect = true;
  resultOptions.language = context.language;
  detect::SpanList spans = job.spans;
  resultOptions.subjects = confirmEveryVariant(job.markdown, pipeline.subjectsText, spans);
  JobResult result = buildResult(job, spans, resultOptions);
  stampDocument(result.map, mask::newSourceId(), result.name);

  // The file that leaves, and the map and receipt that describe it.
  const std::u16string base = baseName(result.name);
  RenderedOutput rendered = renderOutput(result.output, format, base);
  const mask::SessionMap released = mask::rebase(result.output, rendered.text, result.map);
  result.receipt = addReceiptArtifacts(result.receipt, {rendered.bytes}, format);

  std::vector<std::pair<std::string, std::string>> files;
  if (!outPath.empty()) files.emplace_back(outPath, rendered.bytes);
  if (options.has("--map-out")) files.emplace_back(options.value("--map-out"), mask::encryptMap(released, passphrase));
  if (options.has("--receipt")) {
    const std::u16string receiptBase = fromUtf8(options.value("--receipt"));
    files.emplace_back(toUtf8(receiptFileName(receiptBase, "md", context.language)),
                       toUtf8(receiptToMarkdown(result.receipt, context.language)));
    files.emplace_back(toUtf8(receiptFileName(receiptBase, "json", context.language)),
                       receiptToJson(result.receipt));
  }
  writeFiles(files);
  if (json) {
    std::cout << resultJson(result).dump(2) << "\n";
  } else if (outPath.empty()) {
    writeOutput({}, rendered.bytes);
  }

  printCounts(result.counts, context.language);
  printTokenFigures(result.costs, context.language);
  std::cerr << "\n";
  return 0;
}

const CommandRegistration registration{
    "protect",
    "protect [--mode snella|fedele|domanda] [--question TEXT] [--no-reduce] [--format md|txt|pdf] "
    "[--dictionary FILE] [--subjects FILE] [-o OUT] [--map-out MAP --passphrase-file PW] [--receipt BASE] [--json] "
    "FILE | --zip OUT [--map-out MAP …] FILE…",
    runProtect};

}  // namespace
}  // namespace tarvela::cli
