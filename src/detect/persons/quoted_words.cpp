/*
 * Collects the words with one regex pass: group 1 holds a phrase without its quotation marks, and
 * a split on white space feeds its words to the set.
 */
#include "detect/persons/quoted_words.h"

#include "core/regex.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

QuotedWords quotedWords(std::u16string_view text) {
  QuotedWords words;
  if (text.find_first_of(u"\u00AB\"\u201C") == std::u16string_view::npos) return words;
  // The closing mark must follow the third word at the latest, so «Progetto Aurora Nuova Vita»
  // adds nothing.
  static const Regex phrase(
      "[\u00AB\"\u201C]\\s*(\\p{Lu}[\\p{L}'\u2019]+(?:\\s[\\p{L}'\u2019]+){0,2})\\s*[\u00BB\"\u201D]");
  phrase.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view phraseWords = m.group(text, 1);
    size_t i = 0;
    while (i < phraseWords.size()) {
      while (i < phraseWords.size() && isSpaceChar(phraseWords[i])) ++i;
      size_t j = i;
      while (j < phraseWords.size() && !isSpaceChar(phraseWords[j])) ++j;
      if (j > i) words.insert(lowerWord(phraseWords.substr(i, j - i)));
      i = j;
    }
    return true;
  });
  return words;
}

}  // namespace tarvela::detect
