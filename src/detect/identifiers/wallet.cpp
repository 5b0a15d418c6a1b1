/*
 * Searches for whole tokens starting with 0x or bc1, after a cheap gate that spares most texts the
 * costlier pattern. The pattern checks neither length nor alphabet strictly, so a token is
 * reported only if a checksum validator accepts it.
 */
#include "detect/identifiers/wallet.h"

#include "core/regex.h"
#include "detect/validators/eip55_check.h"
#include "detect/validators/segwit_check.h"

namespace tarvela::detect {

void detectWalletAddresses(std::u16string_view text, SpanList& out) {
  static const Regex gate("0x|bc1", Regex::kIgnoreCase);
  if (!gate.test(text)) return;
  static const Regex re("(?<![\\p{L}\\p{N}_])(?:0x[\\da-zA-Z]+|bc1[\\da-z]+)(?![\\p{L}\\p{N}_])", Regex::kIgnoreCase);
  re.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view candidate = text.substr(m.start, m.end - m.start);
    if (isValidEip55Address(candidate) || isValidSegwitAddress(candidate)) {
      out.push_back(makeSpan("RISERVATO", text, m.start, m.end));
    }
    return true;
  });
}

}  // namespace tarvela::detect
