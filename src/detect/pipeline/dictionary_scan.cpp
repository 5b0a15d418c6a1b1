#include "detect/pipeline/dictionary_scan.h"

#include "core/regex.h"
#include "detect/text_chars.h"
#include "core/unicode.h"

namespace tarvela::detect {
namespace {

bool isSpecial(char16_t c) {
  return std::u16string_view(u"\\^$.|?*+()[]{}/-").find(c) != std::u16string_view::npos;
}

std::u16string termPattern(std::u16string_view term) {
  std::u16string p = u"(?<![\\p{L}0-9])";
  bool inSpace = false;
  for (char16_t c : term) {
    if (isSpaceChar(c)) {
      if (!inSpace) p += u"\\s+";
      inSpace = true;
      continue;
    }
    inSpace = false;
    if (isSpecial(c)) p += u'\\';
    p += c;
  }
  return p + u"(?![\\p{L}0-9])";
}

}  // namespace

void scanDictionary(std::u16string_view text, const std::vector<DictionaryEntry>& entries, SpanList& into) {
  for (const DictionaryEntry& entry : entries) {
    std::u16string_view term = entry.term;
    while (!term.empty() && isSpaceChar(term.front())) term.remove_prefix(1);
    while (!term.empty() && isSpaceChar(term.back())) term.remove_suffix(1);
    if (term.size() < 2) continue;
    std::string type = entry.type.empty() ? "RISERVATO" : entry.type;
    try {
      Regex re(termPattern(term), Regex::kIgnoreCase);
      re.forEach(text, [&](const Regex::Match& m) {
        if (m.end > m.start) into.push_back(makeSpan(type, text, m.start, m.end, kSourceDictionary));
        return true;
      });
    } catch (...) {
      // A term the pattern engine refuses (it should not happen: every special
      // character is escaped) is not searched rather than failing detection.
    }
  }
}

}  // namespace tarvela::detect
