// Quoted-word sets: the words of short capitalised phrases written in
// quotation marks (titles of works, products, projects: «Progetto Aurora»,
// "Blue Sky", “Nuova Vita”), which person rules never take for names.
//
// A quoted phrase is an opening «, straight double quote or “, optional white
// space, one to three words (the first an upper-case letter followed by
// letters or apostrophes, the others letters or apostrophes, each after one
// white-space character), optional white space and a closing », straight
// double quote or ”. Each word joins the set lower-cased with "’" as "'".
//
// Thread-safety: pure function; never throws except on memory exhaustion.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace tarvela::detect {

using QuotedWords = std::unordered_set<std::u16string>;

// The quoted words of `text`; empty (without any search) when the text holds
// no opening quotation mark.
QuotedWords quotedWords(std::u16string_view text);

}  // namespace tarvela::detect
