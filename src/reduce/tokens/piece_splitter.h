// Cutting a text into pieces, the units that byte-pair merging works on.
//
// At each position the first of these alternatives that matches gives the
// piece (the o200k_base split pattern, written out as a scanner over UTF-16):
//   1. [^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]*[\p{Ll}\p{Lm}\p{Lo}\p{M}]+(?i:'s|'t|'re|'ve|'m|'ll|'d)?
//   2. [^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]+[\p{Ll}\p{Lm}\p{Lo}\p{M}]*(?i:'s|'t|'re|'ve|'m|'ll|'d)?
//   3. \p{N}{1,3}
//   4.  ?[^\s\p{L}\p{N}]+[\r\n/]*
//   5. \s*[\r\n]+
//   6. \s+(?!\S)
//   7. \s+
// with the backtracking of a regular-expression engine reproduced exactly.
// \s is the ECMAScript white-space set (core/unicode.h isWhiteSpace: U+FEFF is
// white space, U+0085 is not); categories come from ICU; the contractions
// match case-insensitively under simple case folding ("'ſ" is "'s"). A lone
// surrogate is a character of its own that is none of letter, number, mark or
// white space (as U+FFFD, which it becomes in UTF-8, would be).
//
// Every character belongs to exactly one piece; no piece is empty.
//
// Thread-safety: pure functions (a category table is built once, on first use).
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvela::tokens {

// The end (exclusive) of the piece that starts at `start`.
// REQUIRES: start < text.size(), and `start` is a piece boundary.
size_t pieceEnd(std::u16string_view text, size_t start) noexcept;

// Calls visit(start, end) for every piece of the text, left to right.
template <class Visit>
void forEachPiece(std::u16string_view text, Visit&& visit) {
  for (size_t start = 0; start < text.size();) {
    const size_t end = pieceEnd(text, start);
    visit(start, end);
    start = end;
  }
}

}  // namespace tarvela::tokens
