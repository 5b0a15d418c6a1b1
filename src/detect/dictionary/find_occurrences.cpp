/*
 * Finds terms in a text by reducing both to one normalised form and comparing only those. The text
 * is cut into groups, each adding its normalised units to one string, while two parallel arrays
 * keep the original range behind each unit. Searches run on the normalised string and turn to the
 * arrays only when a match is accepted, so reported offsets belong to the original text. The
 * single-term search jumps from candidate to candidate; the many-term search walks every position
 * and looks up the terms that could begin there. Both accept a match by the same piece comparison
 * and the same neighbour test.
 */
#include "detect/dictionary/find_occurrences.h"

#include <algorithm>
#include <unordered_map>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

char16_t straightApostrophe(char16_t c) { return c == u'\u2019' || c == u'\u2018' ? u'\'' : c; }

// The normalised form of one character group (a base character and the
// combining marks after it). ASCII without marks takes a fast path.
void appendGroup(std::u16string_view group, std::u16string& out) {
  if (group.size() == 1 && group[0] < 0x80) {
    const char16_t c = group[0];
    out += (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    return;
  }
  // The result need not be as long as the group, so callers look at how far `out` grew instead of
  // counting one unit per group.
  for (char16_t c : unicode::toLower(unicode::stripMarks(group))) out += straightApostrophe(c);
}

// The end of the character group that starts at `pos`.
size_t groupEndAt(std::u16string_view text, size_t pos) {
  // The first code point is taken whatever it is, even a lone mark, so a group is never empty and
  // the callers' loops move on. `pos` must lie inside the text.
  size_t end = pos + static_cast<size_t>(codePointAt(text, pos).units);
  while (end < text.size()) {
    if (text[end] < 0x0300) break;  // no combining mark below U+0300
    const CodePoint next = codePointAt(text, end);
    if (!unicode::isMark(next.value)) break;
    end += static_cast<size_t>(next.units);
  }
  return end;
}

// A letter, a digit, "'" or "-": what may not touch an occurrence.
bool isWordLike(char32_t cp) {
  // Curly apostrophes need no case here because the callers pass normalised text.
  return cp == U'\'' || cp == U'-' || unicode::isLetter(cp) || unicode::isNumber(cp);
}

bool wordLikeBefore(std::u16string_view text, size_t pos) {
  if (pos == 0) return false;
  size_t start = pos - 1;
  // The unit before `pos` may be the second half of a surrogate pair; stepping back reads the
  // whole code point, not half of it.
  if (isLowSurrogate(text[start]) && start > 0 && isHighSurrogate(text[start - 1])) --start;
  return isWordLike(codePointAt(text, start).value);
}

bool wordLikeAt(std::u16string_view text, size_t pos) {
  return pos < text.size() && isWordLike(codePointAt(text, pos).value);
}

// The term's pieces between white-space runs.
std::vector<std::u16string> termPieces(std::u16string_view normalisedTerm) {
  std::vector<std::u16string> pieces;
  std::u16string current;
  for (char16_t c : normalisedTerm) {
    if (isSpaceChar(c)) {
      if (!current.empty()) pieces.push_back(std::move(current));
      // A moved-from string has an unspecified content, so it is emptied before the next piece is
      // collected.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

// The end of a match of `pieces` at `pos`, or npos. A white-space run of the
// term takes every white-space character there (the next piece starts with
// a character that is not white space, so taking fewer never helps).
size_t matchAt(std::u16string_view text, size_t pos, const std::vector<std::u16string>& pieces) {
  // For the pieces "mario" and "rossi" on "mario  rossi" at 0: the first piece ends at 5, the two
  // spaces move `pos` to 7, and the result is 12, one past the last matched unit.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      const size_t before = pos;
      while (pos < text.size() && isSpaceChar(text[pos])) ++pos;
      if (pos == before) return std::u16string_view::npos;
    }
    // `compare` clips the length to what is left of the text, so a piece running past the end
    // simply compares unequal.
    if (text.compare(pos, pieces[i].size(), pieces[i]) != 0) return std::u16string_view::npos;
    pos += pieces[i].size();
  }
  return pos;
}

}  // namespace

// Uses the same grouping as the NormalisedText constructor; the two must stay in step, or terms
// would no longer meet the text they are searched in.
std::u16string normaliseForMatch(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = groupEndAt(text, pos);
    appendGroup(text.substr(pos, end - pos), out);
    pos = end;
  }
  return out;
}

NormalisedText::NormalisedText(std::u16string_view text) : text_(text) {
  normalised_.reserve(text.size());
  groupStart_.reserve(text.size());
  groupEnd_.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = groupEndAt(text, pos);
    appendGroup(text.substr(pos, end - pos), normalised_);
    // `resize` fills only the entries the group just added, so both arrays stay as long as
    // `normalised_`. For "Peru" followed by U+0300, the last unit "u" gets start 3 and end 5, and
    // a match on it covers the mark too.
    groupStart_.resize(normalised_.size(), static_cast<uint32_t>(pos));
    groupEnd_.resize(normalised_.size(), static_cast<uint32_t>(end));
    pos = end;
  }
}

SpanList NormalisedText::findOccurrences(std::u16string_view term, std::string_view type) const {
  SpanList found;
  const std::vector<std::u16string> pieces = termPieces(normaliseForMatch(term));
  // A blank term has no first piece to search for, and `front()` below needs one.
  if (pieces.empty()) return found;
  const std::u16string_view text = normalised_;
  size_t from = 0;
  while (from < text.size()) {
    const size_t pos = text.find(pieces.front(), from);
    if (pos == std::u16string_view::npos) break;
    const size_t end = matchAt(text, pos, pieces);
    if (end == std::u16string_view::npos || wordLikeBefore(text, pos) || wordLikeAt(text, end)) {
      // Moves one unit, not to `end`, since a refused match may hide a good one. For "a a" in "ba
      // a a", the match at 1 is refused because of the "b", and the one at 3 is found.
      from = pos + 1;
      continue;
    }
    const size_t start = groupStart_[pos];
    // `end` is exclusive, so the last matched unit is `end - 1`; its group's end closes the
    // original range.
    const size_t stop = groupEnd_[end - 1];
    found.push_back(makeSpan(CategoryCode(type), text_, start, stop, kSourceDictionary));
    from = end;
  }
  return found;
}

std::vector<NormalisedText::Occurrence> NormalisedText::findEachRange(const std::vector<Term>& terms) const {
  struct Prepared {
    std::vector<std::u16string> pieces;
    // Differs from the position in `prepared` once a blank term has been skipped.
    size_t term = 0;      // index in `terms`
    size_t nextFree = 0;  // this term's matches may not overlap
  };
  std::vector<Prepared> prepared;
  prepared.reserve(terms.size());
  // Terms indexed by the first two units of their first piece (or the first
  // unit, for a one-unit first piece).
  std::unordered_map<uint32_t, std::vector<size_t>> byPair;
  std::unordered_map<char16_t, std::vector<size_t>> byUnit;
  for (size_t t = 0; t < terms.size(); ++t) {
    std::vector<std::u16string> pieces = termPieces(normaliseForMatch(terms[t].value));
    if (pieces.empty()) continue;
    const std::u16string& first = pieces.front();
    const size_t index = prepared.size();
    if (first.size() >= 2) {
      // Two 16-bit units packed in one key: "ab" gives 0x00610062.
      byPair[(static_cast<uint32_t>(first[0]) << 16) | first[1]].push_back(index);
    } else {
      byUnit[first[0]].push_back(index);
    }
    prepared.push_back(Prepared{std::move(pieces), t, 0});
  }
  std::vector<Occurrence> found;
  const std::u16string_view text = normalised_;
  auto tryTerm = [&](size_t index, size_t pos) {
    Prepared& term = prepared[index];
    // Each term has its own limit, so different terms may overlap while one term's matches do not.
    // A refused match leaves the limit alone, which lets the next position be tried as in
    // findOccurrences.
    if (pos < term.nextFree) return;
    const size_t end = matchAt(text, pos, term.pieces);
    if (end == std::u16string_view::npos || wordLikeBefore(text, pos) || wordLikeAt(text, end)) return;
    found.push_back(Occurrence{term.term, groupStart_[pos], groupEnd_[end - 1]});
    term.nextFree = end;
  };
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (!byUnit.empty()) {
      const auto unit = byUnit.find(text[pos]);
      if (unit != byUnit.end()) {
        for (size_t index : unit->second) tryTerm(index, pos);
      }
    }
    if (pos + 1 < text.size()) {
      const auto pair = byPair.find((static_cast<uint32_t>(text[pos]) << 16) | text[pos + 1]);
      if (pair != byPair.end()) {
        for (size_t index : pair->second) tryTerm(index, pos);
      }
    }
  }
  // Being stable, the sort leaves matches with the same start in the order the scan found them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
  return found;
}

SpanList NormalisedText::findEach(const std::vector<Term>& terms) const {
  SpanList found;
  for (const Occurrence& o : findEachRange(terms)) {
    // `o.term` indexes the caller's list, blank terms included, so the type comes from the right
    // entry.
    found.push_back(makeSpan(terms[o.term].type, text_, o.start, o.end, kSourceDictionary));
  }
  return found;
}

SpanList findOccurrences(std::u16string_view text, std::u16string_view term, std::string_view type) {
  return NormalisedText(text).findOccurrences(term, type);
}

}  // namespace tarvela::detect
