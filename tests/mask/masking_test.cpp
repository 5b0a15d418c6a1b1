/*
 * Tests of masking from end to end: values in a text give way to numbered placeholders, and the
 * resulting map must keep what is needed to bring them back. Cases list their values as plain
 * strings; the helpers find these in the text, build sorted spans without overlaps, attach an
 * identity context and call mask. The checks then read the masked text, the entries behind the
 * placeholders and the record of the text. The last two cases leave this path: one drives the
 * number allocator alone, the other masks file names with a small detector of its own.
 */
#include "mask/masking.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/failure.h"
#include "core/utf.h"
#include "mask/file_name_masking.h"
#include "mask/placeholder_allocator.h"
#include "mask/restore.h"

namespace tarvela::mask {
namespace {

using detect::Span;
using detect::SpanList;

// A value to mask, with the category code that ends up in its placeholder. The text must not be
// empty, since the search in spansOf would then never advance.
struct Value {
  std::string type;
  std::string text;
};

// Spans over every occurrence of each value (earlier values win overlaps).
SpanList spansOf(const std::u16string& text, const std::vector<Value>& values) {
  SpanList spans;
  for (const Value& v : values) {
    const std::u16string needle = u16(v.text);
    for (size_t at = text.find(needle); at != std::u16string::npos; at = text.find(needle, at + needle.size())) {
      // With "Mario Rossi" listed before "Rossi", the surname inside the full name is skipped and
      // only a separate "Rossi" gets a span. Cases must therefore list longer values first.
      const bool overlaps = std::any_of(spans.begin(), spans.end(),
                                        [&](const Span& s) { return s.overlaps(at, at + needle.size()); });
      if (!overlaps) spans.push_back(detect::makeSpan(v.type, text, at, at + needle.size()));
    }
  }
  // Spans were collected value by value, so they are put back into text order here.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  return spans;
}

// Gives the spans the identity context of a detection whose baseline engine
// found exactly `baseline` (by default nothing, so no span is shared).
SpanList withBaseline(const std::u16string& text, SpanList spans, SpanList baseline = {}) {
  auto context = std::make_shared<detect::IdentityContext>();
  context->text = text;
  context->old = std::move(baseline);
  for (Span& s : spans) s.context = context;
  return spans;
}

// The full result together with its text in UTF-8, so that cases can compare with ordinary string
// literals.
struct Masked {
  MaskResult result;
  std::string text;
};

// Runs mask on the spans of `values` with an empty baseline. A case that needs a baseline, or
// wants to look at the spans, calls mask directly.
Masked maskText(const std::string& text, const std::vector<Value>& values, const SessionMap* previous = nullptr,
                const std::vector<Subject>& subjects = {}) {
  const std::u16string t = u16(text);
  Masked m{mask(t, withBaseline(t, spansOf(t, values)), previous, {}, subjects), {}};
  m.text = toUtf8(m.result.text);
  return m;
}

// Throws when the placeholder has no entry, which ends the test with the missing name instead of
// dereferencing null. The reference points into `r`, so `r` must outlive it.
const MapEntry& entryOf(const MaskResult& r, const std::string& placeholder) {
  const MapEntry* e = r.map.entries.find(u16(placeholder));
  if (!e) throw std::runtime_error("no entry " + placeholder);
  return *e;
}

std::vector<std::string> variantsOf(const MapEntry& e) {
  std::vector<std::string> out;
  for (const auto& v : e.variants) out.push_back(toUtf8(v));
  return out;
}

// The first expected value and the variants do not simply follow the text. In the first case
// "Rossi" occurs before "ROSSI MARIO" but comes after it among the variants; in the second the
// comma form occurs first, yet "Mario Rossi" is the value.
TEST(Masking, PersonMentionsShareOnePlaceholder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Value> values;
    std::string expected;
    std::string value1;                  // value of [PERSONA_1]
    std::vector<std::string> variants1;  // its variants, in order
  };
  const Case cases[] = {
      {"full name, capitals reversed, surname",
       "Mario Rossi firma; Rossi paga; ROSSI MARIO conferma",
       {{"PERSONA", "Mario Rossi"}, {"PERSONA", "ROSSI MARIO"}, {"PERSONA", "Rossi"}},
       "[PERSONA_1] firma; [PERSONA_1] paga; [PERSONA_1] conferma",
       "Mario Rossi",
       {"ROSSI MARIO", "Rossi"}},
      {"comma form first",
       "Rossi, Mario firma. Poi Mario Rossi paga.",
       {{"PERSONA", "Rossi, Mario"}, {"PERSONA", "Mario Rossi"}},
       "[PERSONA_1] firma. Poi [PERSONA_1] paga.",
       "Mario Rossi",
       {"Rossi, Mario"}},
      {"particle surname alone",
       "Maria De Luca firma; De Luca paga.",
       {{"PERSONA", "Maria De Luca"}, {"PERSONA", "De Luca"}},
       "[PERSONA_1] firma; [PERSONA_1] paga.",
       "Maria De Luca",
       {"De Luca"}},
  };
  for (const Case& c : cases) {
    const Masked m = maskText(c.text, c.values);
    EXPECT_EQ(m.text, c.expected) << c.name;
    // A single entry shows that no mention was given a number that the text merely fails to show.
    EXPECT_EQ(m.result.map.entries.size(), 1u) << c.name;
    EXPECT_EQ(toUtf8(entryOf(m.result, "[PERSONA_1]").value), c.value1) << c.name;
    EXPECT_EQ(variantsOf(entryOf(m.result, "[PERSONA_1]")), c.variants1) << c.name;
  }
}

// "Rossi" alone could be either person, so joining it to one would be a guess. It gets number 3,
// and both of its mentions share that number.
TEST(Masking, SurnameOfTwoPeopleGetsAPlaceholderOfItsOwn) {
  const Masked m = maskText("Mario Rossi e Anna Rossi. Rossi ha firmato; Rossi ha pagato.",
                            {{"PERSONA", "Mario Rossi"}, {"PERSONA", "Anna Rossi"}, {"PERSONA", "Rossi"}});
  EXPECT_EQ(m.text, "[PERSONA_1] e [PERSONA_2]. [PERSONA_3] ha firmato; [PERSONA_3] ha pagato.");
  EXPECT_EQ(toUtf8(entryOf(m.result, "[PERSONA_3]").value), "Rossi");
}

// Spacing in an IBAN and letter case in an e-mail address do not make a new value. The first
// writing becomes the entry's value and the differing one a variant.
TEST(Masking, SameValueOnePlaceholderByCanonicalKey) {
  const Masked m = maskText(
      "IBAN IT60 X054 2811 1010 0000 0123 456 oppure IT60X0542811101000000123456; mail A@B.it e a@b.it",
      {{"IBAN", "IT60 X054 2811 1010 0000 0123 456"}, {"IBAN", "IT60X0542811101000000123456"},
       {"EMAIL", "A@B.it"}, {"EMAIL", "a@b.it"}});
  EXPECT_EQ(m.text, "IBAN [IBAN_1] oppure [IBAN_1]; mail [EMAIL_1] e [EMAIL_1]");
  EXPECT_EQ(variantsOf(entryOf(m.result, "[IBAN_1]")), std::vector<std::string>{"IT60X0542811101000000123456"});
  // Counts are of replaced mentions, not of distinct values: two for each category, though each
  // has one placeholder.
  const CategoryCounts expected{{"IBAN", 2}, {"EMAIL", 2}};
  EXPECT_EQ(m.result.counts, expected);
}

TEST(Masking, PlaceholdersAlreadyInTheTextAreNeverReused) {
  const Masked m = maskText("Vedi [PERSONA_1] e [CF_x]: firma Mario Rossi.", {{"PERSONA", "Mario Rossi"}});
  EXPECT_EQ(m.text, "Vedi [PERSONA_1] e [CF_x]: firma [PERSONA_2].");
  const auto& record = *m.result.map.currentOriginal;
  // Only [PERSONA_1] is recorded as a literal; [CF_x] has no number and can't be confused with a
  // placeholder. The literal has no map entry, because it stands for no value.
  ASSERT_EQ(record.literals->size(), 1u);
  EXPECT_EQ(record.literals->front().start, 5);
  EXPECT_EQ(toUtf8(record.literals->front().value), "[PERSONA_1]");
  EXPECT_FALSE(m.result.map.entries.contains(u"[PERSONA_1]"));
}

TEST(Masking, PreviousMapKeepsPlaceholdersAndNewValuesContinue) {
  const Masked first = maskText("Mario Rossi, CF RSSMRA80A01H501U, tel. 333 1234567.",
                                {{"PERSONA", "Mario Rossi"}, {"CF", "RSSMRA80A01H501U"}, {"TELEFONO", "333 1234567"}});
  const Masked again = maskText("Tel. 333 1234567 e 06 1234567; Mario Rossi.",
                                {{"TELEFONO", "333 1234567"}, {"TELEFONO", "06 1234567"}, {"PERSONA", "Mario Rossi"}},
                                &first.result.map);
  // The known number 333 1234567 keeps [TELEFONO_1] and the new one continues at 2. [CF_1] stays
  // in the map although its value is absent from this text.
  EXPECT_EQ(again.text, "Tel. [TELEFONO_1] e [TELEFONO_2]; [PERSONA_1].");
  // The previous entries stay, in their order, before the new one.
  std::vector<std::string> keys;
  for (const auto& [k, e] : again.result.map.entries) keys.push_back(toUtf8(k));
  EXPECT_EQ(keys, (std::vector<std::string>{"[PERSONA_1]", "[CF_1]", "[TELEFONO_1]", "[TELEFONO_2]"}));
}

// The map ties the value to [CF_1], but the text already contains those characters as plain text.
// Using them for the value too would make the two indistinguishable, so the value moves on to
// [CF_2].
TEST(Masking, PreviousPlaceholderWrittenInTheTextIsNotGivenBack) {
  SessionMap previous;
  previous.entries.set(u"[CF_1]", MapEntry{"CF", u"RSSMRA80A01H501U", {}});
  const Masked m = maskText("Nota [CF_1]; codice RSSMRA80A01H501U.", {{"CF", "RSSMRA80A01H501U"}}, &previous);
  EXPECT_EQ(m.text, "Nota [CF_1]; codice [CF_2].");
}

// The leading zero makes the key invalid. The map is checked even when there is nothing to mask,
// as "testo" comes with no spans.
TEST(Masking, InvalidPreviousKeyIsRefused) {
  SessionMap previous;
  previous.entries.set(u"[CF_01]", MapEntry{"CF", u"RSSMRA80A01H501U", {}});
  try {
    maskText("testo", {}, &previous);
    FAIL() << "expected a failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "Indice del segnaposto non valido.");
  }
}

TEST(Masking, EmphasisInsideAValueIsRemovedAndRestoredExactly) {
  const std::u16string text = u"Firma **Mario Rossi** e poi Mario Rossi; nota _Rossi_ qui.";
  const SpanList spans = withBaseline(text, spansOf(text, {{"PERSONA", "**Mario Rossi**"}, {"PERSONA", "Mario Rossi"},
                                                           {"PERSONA", "_Rossi_"}}));
  const MaskResult r = mask(text, spans, nullptr, {}, {});
  EXPECT_EQ(toUtf8(r.text), "Firma [PERSONA_1] e poi [PERSONA_1]; nota [PERSONA_1] qui.");
  const MapEntry& e = entryOf(r, "[PERSONA_1]");
  EXPECT_EQ(toUtf8(e.value), "Mario Rossi");
  // The bare forms come before the ones with emphasis marks, and the value itself has no marks.
  EXPECT_EQ(variantsOf(e), (std::vector<std::string>{"Rossi", "**Mario Rossi**", "_Rossi_"}));
  // The occurrence keeps the exact characters it replaced, marks included; this lets the restored
  // text equal the original although all three mentions share one placeholder.
  EXPECT_EQ(toUtf8(r.map.currentOriginal->occurrences[0].value), "**Mario Rossi**");
  EXPECT_EQ(restore(r.text, r.map).text, text);
}

TEST(Masking, TitledGivenNameJoinsTheOneFullNameEndingWithIt) {
  // The baseline rule numbers "Marino" apart (a given name); after "dott."
  // it is the surname of Paolo Marino.
  const std::u16string text = u"Il dott. Marino riceve Paolo Marino.";
  const SpanList spans = spansOf(text, {{"PERSONA", "Paolo Marino"}, {"PERSONA", "Marino"}});
  // The spans serve as their own baseline, so both count as shared with it, unlike in maskText,
  // where the baseline is empty.
  const SpanList found = withBaseline(text, spans, spans);
  const MaskResult r = mask(text, found, nullptr, {}, {});
  EXPECT_EQ(toUtf8(r.text), "Il dott. [PERSONA_1] riceve [PERSONA_1].");
  EXPECT_EQ(r.map.entries.size(), 1u);
  EXPECT_EQ(variantsOf(entryOf(r, "[PERSONA_1]")), std::vector<std::string>{"Marino"});
}

TEST(Masking, ConfirmedSubjectVariantsShareThePlaceholderOfTheTerm) {
  const Subject subject{u"Alfa Beta S.r.l.", "SOCIETA", {u"ALFA BETA", u"Alfa Beta srl"}};
  const Masked m = maskText("ALFA BETA vende; Alfa Beta srl compra; Gamma Spa osserva.",
                            {{"SOCIETA", "ALFA BETA"}, {"SOCIETA", "Alfa Beta srl"}, {"SOCIETA", "Gamma Spa"}},
                            nullptr, {subject});
  EXPECT_EQ(m.text, "[SOCIETA_1] vende; [SOCIETA_1] compra; [SOCIETA_2] osserva.");
  // The value is the subject's term, even though the text contains only its variants.
  EXPECT_EQ(toUtf8(entryOf(m.result, "[SOCIETA_1]").value), "Alfa Beta S.r.l.");
}

TEST(Masking, WithoutSpansTheTextIsDescribedUnchanged) {
  const Masked m = maskText("Nessun dato, solo [Nota 3].", {});
  EXPECT_EQ(m.text, "Nessun dato, solo [Nota 3].");
  EXPECT_TRUE(m.result.counts.empty());
  ASSERT_TRUE(m.result.map.currentOriginal);
  EXPECT_EQ(m.result.map.currentOriginal->length, 27);
  // [Nota 3] is no known category, but it looks like a placeholder and is still recorded as a
  // literal.
  EXPECT_EQ(m.result.map.currentOriginal->literals->size(), 1u);
  EXPECT_TRUE(isValidMap(m.result.map));
}

// Whatever the text holds around the values, the masked text restores to it exactly.
TEST(Masking, MaskedTextsRestoreExactly) {
  // Cases where offsets or literals could go wrong: values touching literal placeholders, loose
  // spellings of placeholders, overlapping name forms, a value inside a placeholder's own name,
  // and a character outside the BMP. That emoji takes two UTF-16 units, so "Mario Rossi" starts at
  // 13, not 12 as a count of characters would give.
  const std::vector<std::pair<std::string, std::vector<Value>>> cases = {
      {"[CF_1]RSSMRA80A01H501U[CF_1]", {{"CF", "RSSMRA80A01H501U"}}},
      {"[PERSONA_2] Mario Rossi [persona 1] {Persona-3}", {{"PERSONA", "Mario Rossi"}}},
      {"**Rossi, Mario**, detto Rossi, e ROSSI MARIO", {{"PERSONA", "**Rossi, Mario**"}, {"PERSONA", "Rossi"},
                                                      {"PERSONA", "ROSSI MARIO"}}},
      {"email a@b.it\n\nPEC x@pec.it e a@b.it", {{"EMAIL", "a@b.it"}, {"PEC", "x@pec.it"}}},
      {"dentro [PERSONA_1]Mario Rossi[PERSONA_1]", {{"PERSONA", "Mario Rossi"}}},
      {"un valore dentro [PERSONA_1]", {{"RISERVATO", "PERSONA"}}},
      {"surrogato \xF0\x9F\x98\x80 Mario Rossi", {{"PERSONA", "Mario Rossi"}}},
  };
  for (const auto& [text, values] : cases) {
    const Masked m = maskText(text, values);
    EXPECT_TRUE(isValidMap(m.result.map)) << text;
    const RestoreResult r = restore(m.result.text, m.result.map);
    EXPECT_TRUE(r.exact()) << text;
    EXPECT_EQ(toUtf8(r.text), text);
  }
}

TEST(PlaceholderAllocator, WrapsAroundAndFailsWhenEveryNumberIsUsed) {
  PlaceholderAllocator a;
  // Numbering resumes after the raised number: the next candidate is the maximum, which is taken,
  // so the search wraps to 1, also taken, and yields 2.
  a.raise("CF", kMaxPlaceholderNumber - 1);
  a.markUsed("CF", kMaxPlaceholderNumber);
  a.markUsed("CF", 1);
  EXPECT_EQ(a.allocate("CF"), 2);
  // Together with 1, 2 and the maximum this uses up the whole range. The 2 was never marked by
  // hand, so the failure also shows that allocate marks what it gives out.
  for (int n = 3; n < kMaxPlaceholderNumber; ++n) a.markUsed("CF", n);
  try {
    a.allocate("CF");
    FAIL() << "expected a failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "Spazio dei segnaposto esaurito.");
  }
  // Each category has its own numbers, so an exhausted CF leaves IBAN starting at 1.
  EXPECT_EQ(a.allocate("IBAN"), 1);
}

TEST(MaskFileName, ReplacesMapFormsThenWhatDetectionFinds) {
  SessionMap map;
  map.entries.set(u"[PERSONA_1]", MapEntry{"PERSONA", u"Mario Rossi", {u"ROSSI MARIO"}});
  // Stands in for detection and finds one fixed code, 16 units long, that the map does not
  // contain.
  const DetectText detectCodes = [](std::u16string_view text) {
    SpanList spans;
    for (size_t at = text.find(u"RSSMRA80A01H501U"); at != std::u16string_view::npos;
         at = text.find(u"RSSMRA80A01H501U", at + 1)) {
      spans.push_back(detect::makeSpan("CF", text, at, at + 16));
    }
    return spans;
  };
  // Forms from the map match across case and with "_" or "-" for the space, and give code and
  // number without brackets. "Rossini" shows that a form must end at a word boundary. The detected
  // code has no entry and so no number: "CF.md".
  const std::pair<const char*, const char*> cases[] = {
      {"Mario_Rossi_contratto.pdf", "PERSONA_1_contratto.pdf"},
      {"contratto rossi-MARIO.docx", "contratto PERSONA_1.docx"},
      {"Mario Rossini.txt", "Mario Rossini.txt"},
      {"RSSMRA80A01H501U.md", "CF.md"},
      {".bashrc", ".bashrc"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(toUtf8(maskFileName(u16(name), map, detectCodes)), expected) << name;
  }
}

}  // namespace
}  // namespace tarvela::mask
