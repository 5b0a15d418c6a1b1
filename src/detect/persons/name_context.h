// Small context checks shared by the person-name rules, the labelled-field
// pass and the main engine.
//
// - personal-label test: a title or role ("Avv.", "Ricorrente"), or a label
//   such as "Nome:", "Referente commerciale:", "Paziente |", stands right
//   before an offset;
// - line-continuation test and adjacency: may a name run on from one token to
//   the next (across a line break only when the next line does not start a
//   label, a street or a repeated word);
// - sentence-start test and the sentence-start common-word test: an ordinary
//   word that merely opens a sentence before a name the text repeats;
// - institution-phrase test: "del Tribunale", "of Court";
// - after-lower-case test: a space after a lower-case word or a full stop.
//
// Windows ("the 40 characters before") are taken from the text as it is and
// patterns are tested on the window alone, so "^" and "$" mean its ends.
//
// Thread-safety: as the ScratchContext they read.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::detect {

class ScratchContext;

// The title and role pattern followed by optional white space ends the `window`
// characters before `pos` (the pattern as written: its alternatives allow
// either case of most first letters).
bool titleBefore(std::u16string_view text, size_t pos, size_t window);

// The role-phrase pattern ("legale rappresentante", "nei confronti di",
// "contro", "da:", "f.to" …) followed by optional white space ends the 40
// characters before `pos` (case-insensitive).
bool rolePhraseBefore(std::u16string_view text, size_t pos);

bool personalLabelTest(ScratchContext& context, size_t offset);

// Token indices t and n = t + 1.
bool lineContinuation(ScratchContext& context, size_t t, size_t n);
// Line continuation holds and only white space or a single "'"/"’" separates them.
bool adjacentTokens(ScratchContext& context, size_t t, size_t n);

bool sentenceStart(std::u16string_view text, size_t offset);

// Token `w` opens a sentence with an ordinary word before a name whose rest
// (tokens `restFirst` to `restLast`) the text repeats elsewhere.
bool sentenceStartCommonWord(ScratchContext& context, size_t w, size_t restFirst, size_t restLast);

// Token k is "del", "della", "dello", "dei", "degli", "delle" or "of" and token
// k + 1 is "foro", "corte", "tribunale", "court", "university" … (any case).
bool institutionPhrase(ScratchContext& context, size_t k);

// The character before `offset` is a space and the one before it a
// lower-case letter, a combining mark or ".".
bool afterLowerCase(std::u16string_view text, size_t offset);

// The word "IVA" at [start, end) names the tax, not a person: its number (or
// ":", "P.", "IT" and a digit) follows, or "P." stands before it.
bool vatWordInContext(std::u16string_view text, size_t start, size_t end);

// The token followed by up to 9 spaces or tabs and ":" (it begins a label).
bool followedByColon(std::u16string_view text, size_t end);

// The text from `pos` starts with spaces or tabs and one of the signing verbs
// "firma", "conferma", "dichiara", "sottoscrive" as a word, within `window`.
bool signingVerbAfter(std::u16string_view text, size_t pos, size_t window, bool withSottoscrive = true);

// A line that holds an "@" or a tax-code shape (six letters, two digits, a
// letter, two digits, a letter, three digits, a letter): a contact or data
// line, where a capitalised run is not taken for a name.
bool contactOrCodeLine(std::u16string_view line);

// A place-name opening ("San", "Santa", "Sesto", "Borgo", "Monte", "Villa",
// "Sant'…", "Castel…").
bool placeOpening(std::u16string_view word);

// The window of at most `n` characters before or from a position.
inline std::u16string_view before(std::u16string_view text, size_t pos, size_t n) {
  const size_t from = pos > n ? pos - n : 0;
  return text.substr(from, pos - from);
}
inline std::u16string_view after(std::u16string_view text, size_t pos, size_t n) {
  return pos >= text.size() ? std::u16string_view() : text.substr(pos, n);
}

}  // namespace tarvela::detect
