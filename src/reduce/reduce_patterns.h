// The line patterns of reduction and question mode, compiled once.
//
// Each accessor returns a pattern compiled on first use (thread-safe static
// initialisation; a compiled Regex may be shared by threads). Tests that are
// hot or could turn super-linear on very long lines (sentence boundaries,
// block markers, table rows) are hand-written scanners with the same meaning.
// Accessors may throw Failure (PatternUnsupported) only if the regular
// expression engine rejects a pattern, which a test rules out.
#pragma once

#include <string_view>

#include "core/regex.h"

namespace tarvela::reduce {

// Words that mark a line as carrying an amount ("Totale", "IVA", "€" …); case-insensitive.
const Regex& amountWords();
// A line that is only a page number ("Pagina 3 di 12", "- pag. 4 -", "Page 7"); case-insensitive.
const Regex& pageNumberLine();
// A page marker anywhere in a line: "pag. 3", "3/12" at the end, a time, a date; case-insensitive.
const Regex& pageMarker();
// A table-of-contents line ("Oggetto ........ 4", "Oggetto\t4") and its short
// variant; leaderTocLine is tocLine without the tab between title and page
// number (dots or ellipses only).
const Regex& tocLine();
const Regex& shortTocLine();
const Regex& leaderTocLine();
// The heading of a table of contents ("Indice", "Sommario:"); case-insensitive.
const Regex& tocHeading();
// An e-mail address standing on its own between delimiters.
const Regex& emailAddress();
// The label before an e-mail address ("E-mail:", "PEC:"); case-insensitive.
const Regex& emailLabel();
// A web link (http or https) without trailing punctuation.
const Regex& webLink();
// A link reference marker such as "[L2]" or "[R1]".
const Regex& referenceMarker();

// Two or more letters, one of . ; ! ?, white space and an upper-case letter
// ("contratto. Il").
bool hasSentenceBoundary(std::u16string_view text) noexcept;
// A Markdown block opener at the very start: "# ", "- ", "1. ", "> ", "|",
// "```", "~~~".
bool startsWithBlockMarker(std::u16string_view line) noexcept;
// A pipe-table row: after trimming it starts and ends with "|".
bool isTableRow(std::u16string_view line) noexcept;

}  // namespace tarvela::reduce
