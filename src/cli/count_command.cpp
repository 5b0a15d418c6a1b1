// tarvela-cli count: o200k_base token counts from a terminal.
//
//   count [--family openai|claude] [FILE|-]
//     prints the token count of the file's text (standard input with "-" or
//     no FILE), decoded as a text file is (byte-order mark, UTF-8 or
//     windows-1252).
//   count --jsonl
//     reads JSON lines {"id": …, "text": "…"} on standard input and writes one
//     line per input line: {"id": …, "openai": N, "claude": M}, or
//     {"id": …, "error": "…"} for a line that cannot be counted. The id is
//     echoed as given (null when absent). One counter serves every line, so
//     pieces seen before cost little.
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "core/failure.h"
#include "core/utf.h"
#include "ingest/text_decoding.h"
#include "reduce/tokens/tokenizer.h"

namespace tarvela::cli {
namespace {

int countJsonLines(const Context& context) {
  TokenCounter counter = createTokenCounter();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty() || line == "\r") continue;
    nlohmann::ordered_json out;
    out["id"] = nullptr;
    try {
      const auto in = nlohmann::json::parse(line);
      if (in.is_object() && in.contains("id")) out["id"] = in["id"];
      if (!in.is_object() || !in.contains("text") || !in["text"].is_string()) {
        out["error"] = "expected an object with a string \"text\"";
      } else {
        const int64_t openai = counter(fromUtf8(in["text"].get_ref<const std::string&>()));
        out["openai"] = openai;
        out["claude"] = adjustForFamily(openai, TokenFamily::claude);
      }
    } catch (const nlohmann::json::exception&) {
      out["error"] = "not a JSON line";
    } catch (const std::exception& e) {
      out["error"] = errorMessage(e, context.language);
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  }
  return 0;
}

int count(const std::vector<std::string>& args, const Context& context) {
  Options options;
  if (!parseOptions(args, {"--family"}, {"--jsonl"}, options)) return 2;
  if (options.has("--jsonl")) {
    if (!options.positional.empty() || options.has("--family")) {
      return usageError("count --jsonl reads standard input and reports both families");
    }
    return countJsonLines(context);
  }
  const auto family = parseTokenFamily(options.value("--family", "openai"));
  if (!family) return usageError("--family takes openai or claude");
  if (options.positional.size() > 1) return usageError("count takes one FILE (or - for standard input)");
  const std::string path = options.positional.empty() ? "-" : options.positional[0];
  const std::u16string text = decodeText(readFileBytes(path));
  std::cout << countTokens(text, *family) << '\n';
  return 0;
}

const CommandRegistration registration("count", "count [--family openai|claude] [FILE|-] | count --jsonl", count);

}  // namespace
}  // namespace tarvela::cli
