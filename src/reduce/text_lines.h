// Small text helpers shared by reduction and question mode: white space,
// trimming, the comparison forms of a line, and paragraph splitting.
//
// White space is the ECMAScript set (tab, VT, FF, space, U+00A0, U+FEFF,
// category Zs, LF, CR, U+2028, U+2029). Lone surrogates are ordinary
// characters here. All functions are pure, never throw (except bad_alloc) and
// run in time linear in their input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::reduce {

bool isSpaceUnit(char16_t c) noexcept;

// The text without leading and trailing white space.
std::u16string_view trimView(std::u16string_view text) noexcept;
std::u16string_view trimEndView(std::u16string_view text) noexcept;

// Plain form: trimmed, lower-cased, every run of white space replaced by one
// space.
std::u16string plainForm(std::u16string_view line);
// Key form: the plain form with every run of ASCII digits replaced by one "#"
// ("Pagina 3 di 12" -> "pagina # di #").
std::u16string keyForm(std::u16string_view line);

// The length and a 64-bit hash of a line's plain form, computed without
// building it for nearly every line: enough to find repeated lines in a long
// document without a copy of each (equal hashes still need a comparison of
// the forms themselves).
struct PlainKey {
  uint64_t hash = 0;
  size_t length = 0;
};
PlainKey plainKey(std::u16string_view line);
// The same for the key form.
PlainKey keyFormKey(std::u16string_view line);

// True when the first character is a lower-case letter a–z or à–ÿ
// (U+00E0 to U+00FF).
bool startsWithSmallLetter(std::u16string_view text) noexcept;
// True when the text is not empty and its last character is one of `chars`.
bool endsWithAny(std::u16string_view text, std::u16string_view chars) noexcept;

// Pieces of a text between runs of two or more line feeds, untrimmed and in
// order (the first and last piece may be empty).
std::vector<std::u16string_view> splitAtBlankLines(std::u16string_view text);

// Lines of a text split at every line feed (a text without one is one line).
std::vector<std::u16string_view> splitLines(std::u16string_view text);

// The lines of a page, with CR LF and a lone CR read as LF, written over
// `lines` (whose capacity is reused: a document's pages are split one after
// the other into one buffer).
void splitPageLines(std::u16string_view page, std::vector<std::u16string_view>& lines);

}  // namespace tarvela::reduce
