/*
 * Walks the text word by word and stops at the first capitalised word that could belong to a
 * person's name. Each word is measured with its inner apostrophes and hyphens, then judged by the
 * word lists, whose verdict is cached, and by its position, which is tested afresh at each
 * occurrence.
 */
#include "detect/engines/person_candidate.h"

#include <string>
#include <unordered_map>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/companies/company_words.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool letterOrMark(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp) || unicode::isMark(cp);
}

bool upperCp(char32_t cp) { return cp < 0x80 ? (cp >= 'A' && cp <= 'Z') : unicode::isUpper(cp); }

// The character before `i` is a letter, a mark, an apostrophe or a hyphen.
bool gluedBefore(std::u16string_view text, size_t i) {
  if (i == 0) return false;
  char16_t c = text[i - 1];
  if (c == u'\'' || c == u'\u2019' || c == u'-') return true;
  size_t p = i - 1;
  if (isLowSurrogate(c) && p > 0 && isHighSurrogate(text[p - 1])) --p;
  return letterOrMark(codePointAt(text, p).value);
}

// Length of the word starting at `i` ("Rossi", "D'Amico", "al-Rashid"), or 0.
size_t wordAt(std::u16string_view text, size_t i) {
  size_t p = i;
  // A lower-case prefix counts only before an upper-case letter, so "al-Rashid" is one word of 9
  // characters, while "al-" before a small letter yields 0.
  for (std::u16string_view prefix : {std::u16string_view(u"al-"), std::u16string_view(u"el-"),
                                     std::u16string_view(u"bin-")}) {
    if (text.substr(i, prefix.size()) == prefix && i + prefix.size() < text.size() &&
        upperCp(codePointAt(text, i + prefix.size()).value)) {
      p = i + prefix.size();
      break;
    }
  }
  CodePoint first = codePointAt(text, p);
  if (!upperCp(first.value)) return 0;
  p += static_cast<size_t>(first.units);
  while (true) {
    while (p < text.size()) {
      CodePoint cp = codePointAt(text, p);
      if (!letterOrMark(cp.value)) break;
      p += static_cast<size_t>(cp.units);
    }
    // A joiner belongs to the word only when a letter or mark follows: "D'Amico" has length 7, but
    // "Rossi-" ends at 5.
    if (p + 1 < text.size() && (text[p] == u'\'' || text[p] == u'\u2019' || text[p] == u'-') &&
        letterOrMark(codePointAt(text, p + 1).value)) {
      ++p;
      continue;
    }
    return p - i;
  }
}

}  // namespace

bool personCandidateTest(ScratchContext& context) {
  std::u16string_view text = context.text();
  static const Regex birthplaceLine(
      "^(?:luogo di nascita|birthplace|place of birth)[ \\t]{0,8}:[ \\t]{0,8}(\\p{Lu}[\\p{L}'’]*)(?:[ \\t]{0,8}"
      "\\([A-Z]{2}\\))?[.;!?\\r\\n]",
      Regex::kIgnoreCase);
  static const Regex birthLabel("^(?:luogo di nascita|data di nascita|place of birth|birthplace)[ \\t]{0,8}:",
                                Regex::kIgnoreCase);
  // Keys are views into the context's text and keep their case, because the currency codes are
  // compared case-sensitively.
  std::unordered_map<std::u16string_view, bool> verdicts;
  size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    // The small letters a, e and b must pass this quick filter, as they open the prefixes "al-",
    // "el-" and "bin-".
    if (c < 0x80 && !isAsciiUpper(c) && c != u'a' && c != u'e' && c != u'b') {
      ++i;
      continue;
    }
    const size_t length = gluedBefore(text, i) ? 0 : wordAt(text, i);
    if (length == 0) {
      i += static_cast<size_t>(codePointAt(text, i).units);
      continue;
    }
    std::u16string_view word = text.substr(i, length);
    const std::u16string lower = lowerWord(word);
    if (lower == u"luogo" || lower == u"birthplace" || lower == u"place") {
      std::u16string_view window = after(text, i, 160);
      if (auto m = birthplaceLine.matchAt(window, 0)) {
        // Skips the whole match so that the city is not taken for a name: "Luogo di nascita:
        // Roma." advances by 23. A city right after a personal label is still judged as a word.
        if (contains(WordList::MajorCities, lowerWord(m->group(window, 1))) &&
            !personalLabelTest(context, i + m->groupStart(1))) {
          i += m->end;
          continue;
        }
      }
    }
    auto known = verdicts.find(word);
    if (known == verdicts.end()) {
      bool candidate = !isCompanyStopWord(lower) && word != u"EUR" && word != u"USD" && word != u"GBP" &&
                       word != u"CHF";
      if (candidate) {
        std::u16string_view bare = lower;
        if (!bare.empty() && bare.back() == u'.') bare.remove_suffix(1);
        candidate = !contains(WordList::InstitutionWords, bare) || isGivenName(word) || isParticle(word);
      }
      known = verdicts.emplace(word, candidate).first;
    }
    // A word that opens a birth label is no evidence of a name. This depends on what follows the
    // word, so it stays outside the cached verdict.
    if (known->second && !birthLabel.test(after(text, i, 40))) return true;
    // Reached also by words the lists rejected, since a personal label before a word outweighs
    // them.
    if (personalLabelTest(context, i)) return true;
    i += length;
  }
  return false;
}

}  // namespace tarvela::detect
