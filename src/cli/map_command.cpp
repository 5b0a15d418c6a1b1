// tarvela-cli map check: opens a Map file and lists the documents it holds.
//
//   map check FILE [--passphrase-file F]
//     decrypts the Map file and prints one line per document: its source id,
//     its name, the number of Placeholders its texts use, and whether an
//     earlier program version made it. No value of the map is printed.
#include <iostream>

#include "cli/command.h"
#include "cli/passphrase_input.h"
#include "core/crypto.h"
#include "mask/documents.h"
#include "mask/map_file.h"

namespace tarvela::cli {
namespace {

int mapCommand(const std::vector<std::string>& args, const Context& context) {
  if (args.empty() || args[0] != "check") return usageError("map takes the subcommand check");
  Options options;
  if (!parseOptions({args.begin() + 1, args.end()}, {"--passphrase-file"}, {}, options)) return 2;
  if (options.positional.size() != 1) return usageError("map check takes one Map file");
  const std::string file = readFileBytes(options.positional[0]);
  std::u16string passphrase = readPassphrase(options, context);
  mask::SessionMap map;
  try {
    map = mask::decryptMap(file, passphrase);
  } catch (...) {
    wipe(passphrase);
    throw;
  }
  wipe(passphrase);

  const bool it = context.language == Language::it;
  const auto documents = mask::documentsOf(map);
  std::cout << (it ? "Segnaposti nella mappa: " : "Placeholders in the map: ") << map.entries.size() << '\n'
            << (it ? "Documenti: " : "Documents: ") << documents.size() << '\n';
  for (const auto& d : documents) {
    std::cout << d.source << '\t' << (d.name ? toUtf8(*d.name) : std::string("-")) << '\t' << d.placeholders
              << (it ? " segnaposti" : " placeholders");
    if (d.legacy) std::cout << (it ? "\t(versione precedente)" : "\t(earlier version)");
    std::cout << '\n';
  }
  return 0;
}

const CommandRegistration registration("map", "map check FILE [--passphrase-file F]", mapCommand);

}  // namespace
}  // namespace tarvela::cli
