// The labels, titles and word tests of the labelled-field pass.
//
// Role labels come in thirteen groups: ten of persons (names, contract
// parties, company officers, medical roles, staff, family, authors and
// recipients, "signed by" phrases) and three of companies (company names,
// business partners, suppliers and agencies). A role label is any of them,
// case-insensitive, not glued to a letter, digit, "@" or "." before it nor to a
// letter after it. The other patterns recognise mail headers, courtesy titles,
// closing lines, CV headings, contact labels, business and address lines,
// header fields ("Oggetto:", "Data:"), placeholders ("da definire") and the
// verbs that follow a name ("dichiara", "has", "signed").
//
// Thread-safety: pure functions over immutable patterns; the caches are owned
// by the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/regex.h"

namespace tarvela::detect::labelled {

enum class Category { Person, Company };

// The next role label that begins at or after `pos`. `cache` remembers, per
// letter run, whether a label may begin with it.
using CandidateCache = std::unordered_map<std::u16string_view, bool>;
std::optional<Regex::Match> nextRoleLabel(std::u16string_view text, size_t pos, CandidateCache& cache);

// Person when the label is exactly a person role label, else Company.
using CategoryCache = std::unordered_map<std::u16string, Category>;
Category labelCategory(std::u16string_view label, CategoryCache& cache);

// The text matches one of the ten person role groups exactly.
bool personRoleLabel(std::u16string_view text);

// A surname particle or "bin", "bint", "al", "el".
bool linkWord(std::u16string_view word);
// A joining word, a person role label, or a word (normalised) that is an
// institution word, a major city or an ordinary word, or has a hyphen part
// that is an ordinary word. Verdicts are remembered (at most 2,048 words).
bool nonNameValueWord(std::u16string_view word);
// "tribunale", "court", "ufficio", "ministero", "fondazione" … as a whole word.
bool institutionValueWord(std::u16string_view word);

const Regex& courtesyTitle();  // at a position: not after a letter, before spaces, tabs or the end
bool mayStartCourtesyTitle(std::u16string_view asciiLetters);  // cheap test of the letters at a position
bool onlyCourtesyTitle(std::u16string_view value);

const Regex& labelAhead();     // anchored: a role label, up to four words, ":"
const Regex& legalForm();      // anchored: "s.r.l.", "SpA", "Ltd", "GmbH" …
const Regex& unfilledValue();  // whole text: "da definire", "not applicable" …
const Regex& headerField();    // "Oggetto:", "Data:", "Ruolo:" … at a start, after ";", "|" or a tab
const Regex& compoundLabel();  // whole text: "Cognome e nome:" up to the value start
const Regex& mailHeader();     // "From:", "Da:", "Cc:" …
const Regex& closingLine();    // whole line: "Cordiali saluti", "Best regards" …
const Regex& recordHeading();  // line start: "Curriculum", "Dati personali" …
const Regex& contactLabel();   // line start: "Email:", "Tel.:" …
const Regex& businessLine();   // line start: "P. IVA", "Sede legale" …
const Regex& addressLine();    // line start: "Via", "Address", "12 High Street" …

// The verb pattern that follows a name, without its start anchor.
std::u16string verbAfterNameBody();

}  // namespace tarvela::detect::labelled
