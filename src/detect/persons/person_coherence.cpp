/*
 * Finds further mentions of people whose names were already detected in the same text. The
 * distinct PERSONA values are turned into spellings and partial forms, which are stored as paths
 * of word indices in two tries, one for given names after a greeting and one for all other forms.
 * Two passes then walk the text's tokens along those tries. Both tries must be filled before the
 * passes start, and each match becomes a span only if the caller's filter accepts its offsets.
 */
#include "detect/persons/person_coherence.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/engines/scratch_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// Joins the half-open range [from, to) with single spaces; `to` may exceed the word count, so the
// defaults join everything.
std::u16string join(const std::vector<std::u16string>& words, size_t from = 0, size_t to = SIZE_MAX) {
  std::u16string out;
  for (size_t i = from; i < words.size() && i < to; ++i) {
    if (!out.empty()) out += u' ';
    out += words[i];
  }
  return out;
}

std::vector<std::u16string> splitOnSpace(std::u16string_view s) {
  std::vector<std::u16string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpaceChar(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !isSpaceChar(s[j])) ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool isAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

std::u16string upperCase(std::u16string_view s) {
  if (!isAscii(s)) return unicode::toUpper(s);
  std::u16string out(s);
  for (char16_t& c : out) c = asciiUpper(c);
  return out;
}

// Pure ASCII is converted in place, unit by unit ('A' 65 becomes 97); anything else takes the
// Unicode conversion.
std::u16string lowerCase(std::u16string_view s) {
  if (!isAscii(s)) return unicode::toLower(s);
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return out;
}

// Each word with its first character as written and the rest lower-cased.
std::u16string firstLettersAsWritten(std::u16string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    if (isSpaceChar(s[i])) {
      out += s[i++];
      continue;
    }
    size_t j = i;
    while (j < s.size() && !isSpaceChar(s[j])) ++j;
    // A character outside the basic plane takes two UTF-16 units, so the first letter is measured
    // and not assumed to be one unit.
    const size_t firstUnits = static_cast<size_t>(codePointAt(s, i).units);
    out += s.substr(i, firstUnits);
    // "DE ROSSI" becomes "De Rossi", while "mario" keeps its small first letter.
    if (j > i + firstUnits) out += lowerCase(s.substr(i + firstUnits, j - i - firstUnits));
    i = j;
  }
  return out;
}

// A trie over word indices of the text's word table.
class WordTrie {
 public:
  // Node 0 is the root. It must stay incomplete, so callers never add an empty word list.
  WordTrie() { complete_.push_back(false); }

  // Adds a form given as the words of the text's table; false when a word of
  // the form never occurs in the text (then the form cannot match).
  void add(const std::vector<uint32_t>& words) {
    uint32_t node = 0;
    for (uint32_t w : words) {
      // A new node's number is the current size of `complete_`, so the push_back must follow at
      // once to keep numbers and flags aligned.
      auto [it, added] = children_.try_emplace(key(node, w), static_cast<uint32_t>(complete_.size()));
      if (added) complete_.push_back(false);
      node = it->second;
    }
    complete_[node] = true;
  }
  // The child of `node` along word `w`, or npos.
  uint32_t child(uint32_t node, uint32_t w) const {
    auto it = children_.find(key(node, w));
    return it == children_.end() ? npos : it->second;
  }
  bool complete(uint32_t node) const { return complete_[node]; }
  bool empty() const { return children_.empty(); }
  static constexpr uint32_t npos = UINT32_MAX;

 private:
  // Packs the pair without collisions: node 3 and word 7 give 3 * 2^32 + 7.
  static uint64_t key(uint32_t node, uint32_t w) { return (static_cast<uint64_t>(node) << 32) | w; }
  std::unordered_map<uint64_t, uint32_t> children_;
  std::vector<bool> complete_;
};

// The words of a form as indices of the text's word table: the form must be
// tokens separated by white space (the text repeats it token by token). Empty
// when it is not, or when one of its words never occurs in the text.
std::vector<uint32_t> formWords(ScratchContext& context, std::u16string_view form) {
  const auto tokens = tokenBounds(form);
  // The tokens must reach both ends of the form, so leading or trailing characters outside a token
  // reject it.
  if (tokens.empty() || tokens.front().first != 0 || tokens.back().second != form.size()) return {};
  std::vector<uint32_t> out;
  out.reserve(tokens.size());
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (k > 0) {
      std::u16string_view gap = form.substr(tokens[k - 1].second, tokens[k].first - tokens[k - 1].second);
      if (gap.empty() || !std::all_of(gap.begin(), gap.end(), [](char16_t c) { return isSpaceChar(c); })) return {};
    }
    uint32_t w = context.words().find(form.substr(tokens[k].first, tokens[k].second - tokens[k].first));
    if (w == WordTable::npos) return {};
    out.push_back(w);
  }
  return out;
}

// False for an empty gap, which all_of alone would let through; touching tokens therefore do not
// count as consecutive words of a name.
bool onlyWhiteSpace(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return isSpaceChar(c); });
}

bool onlyTabsOrSpaces(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

// The comparison is case-sensitive: "Gentile" matches, "GENTILE" and "gentile" do not.
bool isGreeting(std::u16string_view w) {
  static constexpr std::array<std::u16string_view, 18> kWords = {
      u"Cara",        u"Caro",         u"Cari",         u"Care",   u"Gentile",  u"Gentilissima",
      u"Gentilissimo", u"Gentilissimi", u"Gentilissime", u"Egregio", u"Egregia", u"Ciao",
      u"Buongiorno",  u"Buonasera",    u"Salve",        u"Dear",   u"Hi",       u"Hello"};
  return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

}  // namespace

// Greeting matches come first and the other occurrences after them, so the result is not sorted by
// start and may hold overlaps. The places of the input spans can match again too; `accept` decides
// on those as on any other.
SpanList personCoherence(ScratchContext& context, const SpanList& spans, const OccurrenceFilter& accept) {
  std::u16string_view text = context.text();
  const auto& tokens = context.tokens();
  WordTable& words = context.words();
  SpanList found;

  WordTrie forms, greetings;
  std::unordered_set<std::u16string> seen;
  auto addForm = [&](WordTrie& trie, std::u16string_view form) {
    if (form.empty()) return;
    // Tries match exact word indices, so each capitalisation needs its own path: "ROSSI MARIO"
    // also adds "Rossi Mario".
    for (const std::u16string& spelling :
         {std::u16string(form), upperCase(form), firstLettersAsWritten(form)}) {
      std::vector<uint32_t> w = formWords(context, spelling);
      if (!w.empty()) trie.add(w);
      if (&trie == &greetings) break;  // greetings match the names as written only
    }
  };
  for (const Span& s : spans) {
    if (s.type != "PERSONA" || s.end > text.size()) continue;
    std::u16string_view value = text.substr(s.start, s.end - s.start);
    if (!seen.emplace(value).second) continue;
    NameSplit split = splitName(value);
    const std::u16string given = join(split.given), surname = join(split.surname);
    // A given name is used only when its span also had a surname, and then only after a greeting,
    // because alone it is weak evidence.
    if (!split.surname.empty() && !given.empty() && given.size() <= 256) addForm(greetings, given);
    if (!split.given.empty() && !split.surname.empty() && value.size() <= 256) {
      addForm(forms, value);
      addForm(forms, given + u" " + surname);
      addForm(forms, surname + u" " + given);
    }
    if (surname.size() >= 3 && surname.size() <= 256) addForm(forms, surname);
    // For a surname of several words the last one also counts alone, as "Bianchi" from "Rossi
    // Bianchi". After a particle it does not: "De Luca" does not yield "Luca".
    if (split.surname.size() >= 2 && !isParticle(split.surname[split.surname.size() - 2])) {
      const std::u16string& last = split.surname.back();
      std::u16string lower = lowerWord(last);
      if (last.size() >= 2 && !contains(WordList::InstitutionWords, lower) && !context.isQuotedWord(lower)) {
        addForm(forms, last);
      }
    }
    std::vector<std::u16string> all = splitOnSpace(value);
    // Takes the tail from the first particle that is neither the first nor the last word: "Mario
    // Della Valle" adds "Della Valle".
    for (size_t p = 1; p + 1 < all.size(); ++p) {
      if (isParticle(all[p])) {
        std::u16string tail = join(all, p);
        if (tail.size() <= 256) addForm(forms, tail);
        break;
      }
    }
  }

  // Greetings: "Gentile Mario," after "Mario Rossi" was found.
  if (!greetings.empty()) {
    for (size_t g = 0; g + 1 < tokens.size(); ++g) {
      const Token& greet = tokens[g];
      if (!isGreeting(context.tokenText(greet))) continue;
      if (greet.start > 0) {
        char16_t before = text[greet.start - 1];
        if (isAsciiDigit(before) || (before >= 0x80 && unicode::isNumber(codePointAt(text, greet.start - 1).value))) {
          continue;
        }
      }
      // The name must stand on the greeting's line, since a line break in the gap fails this test.
      if (!onlyTabsOrSpaces(text.substr(greet.end, tokens[g + 1].start - greet.end))) continue;
      uint32_t node = 0;
      for (size_t k = g + 1; k < tokens.size(); ++k) {
        node = greetings.child(node, tokens[k].word);
        if (node == WordTrie::npos) break;
        // A complete node does not end the walk. With "Anna" and "Anna Maria" known, "Gentile Anna
        // Maria," fails after "Anna", where a letter follows, and matches after "Maria".
        if (greetings.complete(node)) {
          // The name must be followed by optional spaces or tabs and a
          // punctuation mark, a line feed or the end.
          size_t p = tokens[k].end;
          while (p < text.size() && (text[p] == u' ' || text[p] == u'\t')) ++p;
          if (p == text.size() || text[p] == u',' || text[p] == u'!' || text[p] == u':' || text[p] == u';' ||
              text[p] == u'\n') {
            const size_t start = tokens[g + 1].start, end = tokens[k].end;
            if (accept(start, end)) found.push_back(makeSpan("PERSONA", text, start, end, kSourceCoherence));
          }
        }
        if (k + 1 >= tokens.size() || !onlyTabsOrSpaces(text.substr(tokens[k].end, tokens[k + 1].start - tokens[k].end))) {
          break;
        }
      }
    }
  }

  // Occurrences: the longest form at each token.
  if (!forms.empty()) {
    size_t i = 0;
    while (i < tokens.size()) {
      uint32_t node = 0;
      size_t longest = SIZE_MAX;
      for (size_t k = i; k < tokens.size(); ++k) {
        node = forms.child(node, tokens[k].word);
        if (node == WordTrie::npos) break;
        // Keeps the last complete node, so if the walk fails further on, the shorter form still
        // counts: "Rossi Marco" yields "Rossi" when only "Rossi" and "Rossi Mario" are known.
        if (forms.complete(node)) longest = k;
        // Unlike after a greeting, line breaks are allowed here, so a name wrapped over two lines
        // still matches.
        if (k + 1 >= tokens.size() || !onlyWhiteSpace(text.substr(tokens[k].end, tokens[k + 1].start - tokens[k].end))) {
          break;
        }
      }
      if (longest == SIZE_MAX) {
        ++i;
        continue;
      }
      // A single word flagged as a possible non-name is dropped when a title-case word follows.
      // Only one token is skipped, so the next word can still start a match.
      if (longest == i && context.nonName(tokens[i].word) && i + 1 < tokens.size() &&
          onlyWhiteSpace(text.substr(tokens[i].end, tokens[i + 1].start - tokens[i].end)) &&
          words.titleWordAsWritten(tokens[i + 1].word)) {
        ++i;
        continue;
      }
      const size_t start = tokens[i].start, end = tokens[longest].end;
      if (accept(start, end)) found.push_back(makeSpan("PERSONA", text, start, end, kSourceCoherence));
      // Moves past the whole match even when `accept` refused it, so matches of this pass never
      // overlap and no shorter form is tried inside a refused one.
      i = longest + 1;
    }
  }
  return found;
}

}  // namespace tarvela::detect
