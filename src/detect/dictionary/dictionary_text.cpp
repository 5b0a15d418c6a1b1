/*
 * Turns the typed dictionary text into entries: trimmedLines splits it and drops blank lines, and
 * parseDictionary cuts each remaining line at "=" into a term and an optional category.
 */
#include "detect/dictionary/dictionary_text.h"

#include "core/unicode.h"
#include "detect/categories.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

// Returns a view into the caller's text, which must outlive it; text of nothing but white space
// gives an empty view.
std::u16string_view trimmed(std::u16string_view text) noexcept {
  while (!text.empty() && isSpaceChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceChar(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::u16string> trimmedLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // At the last line `end` is the text size, so `start` becomes size + 1 and the loop ends, with
  // or without a final "\n".
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view line = trimmed(text.substr(start, end - start));
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<DictionaryEntry> parseDictionary(std::u16string_view text) {
  std::vector<DictionaryEntry> entries;
  for (const std::u16string& line : trimmedLines(text)) {
    const std::u16string_view view = line;
    const size_t equals = view.find(u'=');
    DictionaryEntry entry;
    entry.term = std::u16string(trimmed(view.substr(0, equals)));
    if (equals != std::u16string_view::npos) {
      std::u16string_view rest = view.substr(equals + 1);
      rest = rest.substr(0, rest.find(u'='));
      const std::u16string code = unicode::toUpper(trimmed(rest));
      // Only ASCII codes exist; anything else cannot be one.
      std::string ascii;
      // A plain cast would cut U+0150 down to "P" and could turn a foreign letter into a valid
      // code; "?" prevents that.
      for (char16_t c : code) ascii += c < 0x80 ? static_cast<char>(c) : '?';
      if (isCategory(ascii)) entry.type = ascii;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tarvela::detect
