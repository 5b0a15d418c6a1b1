// tarvela-cli restore: puts the real values back into an assistant's reply.
//
//   restore [--map FILE] [--passphrase-file F] [-o OUT] [--format md|txt|docx|pdf] REPLY
//     REPLY is read as a text file ("-" for standard input). With a Map file
//     the reply is restored as the Restore screen does it; without one the
//     reply's Placeholders are only listed. The restored text goes to OUT (or
//     standard output) as Markdown or plain text; standard error gets the
//     number restored, the altered Placeholders and every Placeholder left in
//     the text with its line and column. Values are never printed there.
//     A Word document or PDF is written only to a file.
#include <iostream>

#include "cli/command.h"
#include "cli/passphrase_input.h"
#include "core/crypto.h"
#include "core/utf.h"
#include "ingest/text_decoding.h"
#include "mask/map_file.h"
#include "mask/restore.h"
#include "output/render_output.h"

namespace tarvela::cli {
namespace {

struct LineColumn {
  size_t line = 1;
  size_t column = 1;
};

// Line and column (from 1, in UTF-16 units) of each offset, offsets ascending.
std::vector<LineColumn> lineColumns(std::u16string_view text, const std::vector<mask::TextRange>& ranges) {
  std::vector<LineColumn> out;
  LineColumn at;
  size_t pos = 0;
  for (const auto& r : ranges) {
    for (; pos < r.start; ++pos) {
      if (text[pos] == u'\n') {
        ++at.line;
        at.column = 1;
      } else {
        ++at.column;
      }
    }
    out.push_back(at);
  }
  return out;
}

void report(const mask::RestoreResult& r, bool haveMap, const Context& context) {
  const bool it = context.language == Language::it;
  std::cerr << (it ? "Segnaposti ripristinati: " : "Placeholders restored: ") << r.restored
            << (r.exact() ? (it ? " (testo protetto riconosciuto esattamente)" : " (protected text matched exactly)")
                          : "")
            << '\n';
  if (haveMap && r.uncertainVersion) {
    std::cerr << (it ? "Attenzione: la risposta non si può collegare con certezza a un solo documento della mappa; "
                       "i segnaposti che potrebbero appartenere a un altro documento sono rimasti nel testo.\n"
                     : "Warning: the reply cannot be tied with certainty to one document of the map; Placeholders "
                       "that might belong to another document were left in the text.\n");
  }
  if (!r.altered.empty()) {
    std::cerr << (it ? "Segnaposti modificati dall'assistente:" : "Placeholders altered by the assistant:");
    for (const auto& a : r.altered) std::cerr << ' ' << toUtf8(a);
    std::cerr << '\n';
  }
  if (!r.unknownSpans.empty()) {
    std::cerr << (it ? "Segnaposti rimasti nel testo:\n" : "Placeholders left in the text:\n");
    const auto positions = lineColumns(r.text, r.unknownSpans);
    for (size_t i = 0; i < r.unknownSpans.size(); ++i) {
      const auto& s = r.unknownSpans[i];
      std::cerr << "  " << toUtf8(std::u16string_view(r.text).substr(s.start, s.end - s.start))
                << (it ? " riga " : " line ") << positions[i].line << (it ? ", colonna " : ", column ")
                << positions[i].column << '\n';
    }
  }
  if (haveMap) {
    std::cerr << (it ? "Un segnaposto cambiato dall'assistente nel numero di un altro segnaposto valido non si può "
                       "riconoscere: rileggi il testo.\n"
                     : "A Placeholder changed by the assistant into the number of another valid one cannot be "
                       "detected: read the text through.\n");
  }
}

int restoreCommand(const std::vector<std::string>& args, const Context& context) {
  Options options;
  if (!parseOptions(args, {"--map", "--passphrase-file", "-o", "--format"}, {}, options)) return 2;
  if (options.positional.size() != 1) return usageError("restore takes one REPLY file (or - for standard input)");
  const std::string format = options.value("--format", "md");
  if (format != "md" && format != "txt" && format != "docx" && format != "pdf") {
    return usageError("--format takes md, txt, docx or pdf");
  }
  if ((format == "docx" || format == "pdf") && !options.has("-o")) return usageError("--format " + format + " needs -o OUT");
  if (options.has("--passphrase-file") && !options.has("--map")) {
    return usageError("--passphrase-file goes with --map");
  }
  if (options.positional[0] == "-" && options.has("--map") && !options.has("--passphrase-file")) {
    return usageError("with the reply on standard input, give the passphrase with --passphrase-file");
  }

  const std::u16string reply = decodeText(readFileBytes(options.positional[0]));
  mask::SessionMap map;
  const bool haveMap = options.has("--map");
  if (haveMap) {
    const std::string file = readFileBytes(options.value("--map"));
    std::u16string passphrase = readPassphrase(options, context);
    try {
      map = mask::decryptMap(file, passphrase);
    } catch (...) {
      wipe(passphrase);
      throw;
    }
    wipe(passphrase);
  }
  const mask::RestoreResult result = mask::restoreReply(reply, map);
  const std::u16string name = fromUtf8(options.positional[0]);
  writeOutput(options.value("-o"), renderOutput(result.text, format, name).bytes);
  report(result, haveMap, context);
  return 0;
}

const CommandRegistration registration(
    "restore", "restore [--map FILE --passphrase-file F] [-o OUT] [--format md|txt|docx|pdf] REPLY", restoreCommand);

}  // namespace
}  // namespace tarvela::cli
