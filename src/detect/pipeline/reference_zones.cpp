/*
 * Collects, in one regex pass, the zones of two kinds of document reference, told apart by the
 * slash.
 */
#include "detect/pipeline/reference_zones.h"

#include "core/regex.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

std::vector<ReferenceZone> referenceZones(std::u16string_view text) {
  static const Regex re("\\b[A-Z0-9]{4}00[A-Z0-9]{12}\\d{2}\\b|\\b(?:19|20)\\d{2}\\/\\d{1,4}\\b");
  std::vector<ReferenceZone> zones;
  re.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view z = text.substr(m.start, m.end - m.start);
    bool slash = z.find(u'/') != std::u16string_view::npos;
    bool upper = false;
    for (char16_t c : z) upper = upper || isAsciiUpper(c);
    // Twenty digits without a capital fit the first pattern but are left out; "2021/345" passes by
    // its slash.
    if (slash || upper) zones.push_back({m.start, m.end, !slash});
    return true;
  });
  return zones;
}

}  // namespace tarvela::detect
