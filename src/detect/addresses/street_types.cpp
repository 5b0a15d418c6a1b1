/*
 * Holds the street-type alternation as text to embed in larger patterns, and compiles it once for
 * a test at one position.
 */
#include "detect/addresses/street_types.h"

#include <string>

#include "core/regex.h"

namespace tarvela::detect {

std::string_view streetTypePattern() noexcept {
  return "(?:L\\.go|V\\.lo|Via|V\\.le|Viale|P\\.le|Vicolo|Vico|Piazza|P\\.zza|P\\.za|Piazzale|Piazzetta|Corso|"
         "C\\.so|Largo|Strada|Str\\.|Località|Loc\\.|Contrada|C\\.da|Borgo|Lungomare|Lungotevere|Lungarno|Salita|"
         "Traversa|Rione|Galleria|Circonvallazione|Viottolo|Calle|Frazione|Fraz\\.)";
}

bool streetTypeAt(std::u16string_view text, size_t pos) {
  // At "Viale" the lookahead rejects "Via" before "l", so matching goes on to the longer type.
  static const Regex re(std::string(streetTypePattern()) + "(?!\\p{L})", Regex::kIgnoreCase);
  return re.matchAt(text, pos).has_value();
}

}  // namespace tarvela::detect
