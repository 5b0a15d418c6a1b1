// Subjects: the people and companies the user lists by name, one per line,
// and the written variants of each that a document holds.
//
// A subject line is a company ("SOCIETA") when it carries a legal form (srl,
// spa, sas, snc, ltd, inc, llc, gmbh, dotted or not), otherwise a person
// ("PERSONA"). The forms looked for start with the line itself; a person
// written surname first ("Rossi Mario": the first word not a given name, the
// last one a given name) is read as "Rossi, Mario". A person with given names
// G and surname S is also looked for as "G S", "S G", "S, G", "G. S" and
// "S G." (initial of G), "S" alone, the other-gender surname form ("Kowalski"
// / "Kowalska", "Novotny" / "Novotna") and the possessive "G S's". A company
// is also looked for without its trailing legal form ("Bertolini S.r.l." ->
// "Bertolini").
//
// Occurrences are found as the review finds values (case, accents and
// apostrophe styles ignored, whole words only). Within a subject the longer
// of two overlapping occurrences wins; across subjects an occurrence inside a
// longer occurrence of another subject belongs to that one ("Rossi" inside
// "Mario Rossi" is not a mention of "Anna Rossi"). The occurrences of a
// subject with the same exact text form one variant.
//
// A variant is ambiguous, and the user must check it in the text rather than
// confirm it, when its occurrences overlap those of another subject, or when
// it is the bare surname or holds an initial while detection found another
// person with that surname and other (written out) given names.
//
// Thread-safety: pure functions. Never throw except std::bad_alloc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "detect/span.h"

namespace tarvela::detect {

struct VariantProposal {
  std::u16string value;  // the text as found
  SpanList spans;        // its occurrences: spans of the subject's type, source "dizionario"
  bool ambiguous = false;
};

struct SubjectProposal {
  std::u16string term;  // the subject's line
  std::string type;     // "PERSONA" or "SOCIETA"
  std::vector<VariantProposal> variants;  // in order of first occurrence

  // The occurrences of all variants together.
  size_t occurrences() const noexcept;
};

// The distinct trimmed non-empty lines of a subjects text, in order.
std::vector<std::u16string> subjectLines(std::u16string_view subjectsText);

// "SOCIETA" for a line with a legal form, otherwise "PERSONA".
std::string subjectType(std::u16string_view line);

// The forms of a subject to look for in a text, the line itself first,
// without repeats.
std::vector<std::u16string> subjectForms(std::u16string_view line, std::string_view type);

// The proposals for every subject of `subjectsText` in `text`; `evidence` is
// the detected spans of the text (its PERSONA spans tell which surnames other
// people share).
std::vector<SubjectProposal> proposeSubjects(std::u16string_view text, std::u16string_view subjectsText,
                                             const SpanList& evidence);

// The spans of `text` once the user confirmed a variant: the spans lying
// inside one of its occurrences give way to them, and the occurrences join
// the rest by union merge (values re-sliced from the text).
SpanList withConfirmedOccurrences(std::u16string_view text, const SpanList& spans, const SpanList& occurrences);

}  // namespace tarvela::detect
