/*
 * Checks how placeholders in a text are turned back into the values a session map holds for them.
 * The lowest layer takes bare entries and replaces the forms it tolerates. The layer above takes a
 * whole map and matches the text against recorded documents: unchanged text comes back exactly,
 * edited text by pattern and limited to values the record released. When the records don't settle
 * which document or value is meant, the placeholders in doubt stay and the result is flagged
 * uncertain. The fixture supplies one recorded document, which its tests use as it stands or alter
 * to reach these outcomes.
 */
#include "mask/restore.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/utf.h"
#include "map_fixture.h"

namespace tarvela::mask {
namespace {

using testing::entry;
using testing::protect;

// Converts to UTF-8 so that lists can be compared with plain string literals.
std::vector<std::string> utf8(const std::vector<std::u16string>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(toUtf8(s));
  return out;
}

// Entries are stored in the order listed; a repeated key would replace the earlier value, because
// set overwrites.
MapEntries entriesOf(std::initializer_list<std::pair<const char*, MapEntry>> items) {
  MapEntries e;
  for (const auto& [key, value] : items) e.set(u16(key), value);
  return e;
}

TEST(RestoreWithMap, ReplacesEveryToleratedFormAndReportsAlteredOnes) {
  const auto entries = entriesOf({{"[PERSONA_1]", entry("PERSONA", "Mario Rossi")}});
  const auto r = restoreWithMap(u16("[PERSONA_1], persona-1 e {Persona 1}; ancora persona-1."), entries);
  EXPECT_EQ(toUtf8(r.text), "Mario Rossi, Mario Rossi e Mario Rossi; ancora Mario Rossi.");
  // Four places are filled but two forms are altered: the bracketed form is not an alteration, and
  // persona-1, met twice, is listed once.
  EXPECT_EQ(r.restored, 4u);
  EXPECT_EQ(utf8(r.altered), (std::vector<std::string>{"persona-1", "{Persona 1}"}));
  EXPECT_TRUE(r.unknown.empty());
  // The call sees entries but no document record, so even a full replacement is not exact.
  EXPECT_FALSE(r.exact());
}

TEST(RestoreWithMap, LeavesInvalidUnknownAndForeignPlaceholdersWithTheirPositions) {
  const auto entries = entriesOf({{"[PERSONA_1]", entry("PERSONA", "Mario Rossi")}});
  // The tokens stay for different reasons: 01 has a leading zero and is not read as 1, Nota has no
  // entry, and CF_3 is well formed but absent from the entries.
  const std::u16string text = u16("[PERSONA_1] [PERSONA_01] [persona_01] [Nota 2] [CF_3] [PERSONA_01]");
  const auto r = restoreWithMap(text, entries);
  EXPECT_EQ(r.restored, 1u);
  // Each unknown form is listed once, in order of first appearance, so the second [PERSONA_01]
  // shows up in the spans below but not here.
  EXPECT_EQ(utf8(r.unknown),
            (std::vector<std::string>{"[PERSONA_01]", "[persona_01]", "[Nota 2]", "[CF_3]"}));
  // Altered and unknown are independent: the lower-case form is in both lists although nothing
  // replaced it.
  EXPECT_EQ(utf8(r.altered), (std::vector<std::string>{"[persona_01]"}));
  // Positions are in the restored text and every occurrence is listed.
  std::vector<std::string> spans;
  for (const TextRange& span : r.unknownSpans) spans.push_back(toUtf8(r.text.substr(span.start, span.end - span.start)));
  EXPECT_EQ(spans, (std::vector<std::string>{"[PERSONA_01]", "[persona_01]", "[Nota 2]", "[CF_3]", "[PERSONA_01]"}));
  // The restored value takes 11 units and the space one, so the first unknown token starts at 12.
  EXPECT_EQ(r.unknownSpans[0].start, 12u);
}

TEST(RestoreWithMap, RefusesTooLongInputOrResultBeforeBuildingIt) {
  const std::u16string big(kMaxRestoredLength + 1, u'a');
  try {
    restoreWithMap(big, MapEntries{});
    // Reached when nothing was thrown. The message is checked in a handler because EXPECT_THROW
    // looks at the type alone.
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.message(), "Il testo ripristinato supera il limite di 32 milioni di caratteri.");
  }
  MapEntries entries;
  // The reply is only 34 × 12 = 408 units long, but each placeholder grows to 1,000,000, so the
  // result would have 34 × 1,000,001 = 34,000,034 units and is refused for its expanded size.
  entries.set(u"[PERSONA_1]", MapEntry{"PERSONA", std::u16string(1'000'000, u'x'), {}});
  std::u16string reply;
  for (int i = 0; i < 34; ++i) reply += u"[PERSONA_1] ";
  EXPECT_THROW(restoreWithMap(reply, entries), Failure);
  // Each repetition is 12 units, so cutting 24 drops two and leaves a result of 32 × 1,000,001 =
  // 32,000,032 units.
  reply.resize(reply.size() - 24);  // 32 occurrences fit
  EXPECT_EQ(restoreWithMap(reply, entries).restored, 32u);
}

// One document: "Gentile [PERSONA_1], ... [PERSONA_1] ... [CF_1]".
struct OneDocument : ::testing::Test {
  // A single string is plain text; a pair is a placeholder and the value it stands for at that
  // place. [PERSONA_1] covers two spellings, so the tests can tell restoring by occurrence from
  // restoring by entry.
  testing::Protected doc = protect({{"Gentile "},
                                    {"[PERSONA_1]", "ROSSI MARIO"},
                                    {", il contratto di "},
                                    {"[PERSONA_1]", "Mario Rossi"},
                                    {" con codice "},
                                    {"[CF_1]", "RSSMRA80A01H501U"},
                                    {" è pronto."}});
  // Members are initialised in declaration order, so doc has to stay above map, whose initialiser
  // reads doc.record.
  SessionMap map = [this] {
    SessionMap m;
    m.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi", {"ROSSI MARIO"}));
    m.entries.set(u"[CF_1]", entry("CF", "RSSMRA80A01H501U"));
    m.entries.set(u"[PERSONA_2]", entry("PERSONA", "Anna Bianchi"));  // never released
    m.currentOriginal = doc.record;
    return m;
  }();
};

TEST_F(OneDocument, UnchangedTextRestoresExactlyEachOccurrenceAsWritten) {
  const auto r = restoreReply(doc.text, map);
  ASSERT_TRUE(r.exact());
  // The two spellings come from the record's occurrences. Taking the entry's value would give the
  // same spelling twice.
  EXPECT_EQ(toUtf8(r.text),
            "Gentile ROSSI MARIO, il contratto di Mario Rossi con codice RSSMRA80A01H501U è pronto.");
  EXPECT_EQ(r.restored, 3u);
  EXPECT_FALSE(r.uncertainVersion);
  EXPECT_EQ(r.incompleteMetadata, false);
}

TEST_F(OneDocument, EditedTextIsRestoredByPatternWithReleasedValuesOnly) {
  const auto r = restoreReply(u16("Caro {persona 1}, il CF è [CF_1]. Saluti a [PERSONA_2]."), map);
  EXPECT_FALSE(r.exact());
  // The entry's value is the first released value met, in record order.
  EXPECT_EQ(toUtf8(r.text), "Caro ROSSI MARIO, il CF è RSSMRA80A01H501U. Saluti a [PERSONA_2].");
  EXPECT_EQ(r.restored, 2u);
  EXPECT_EQ(utf8(r.unknown), (std::vector<std::string>{"[PERSONA_2]"}));
  // [PERSONA_2] exists in the map but was never released: flagged.
  EXPECT_TRUE(r.uncertainVersion);
}

TEST_F(OneDocument, OccurrenceThatDoesNotMatchItsEntryMakesTheVersionUncertain) {
  // The record's value for [CF_1] is now no form of its entry. One mismatch rules out the whole
  // record, so the two consistent [PERSONA_1] occurrences stay as well.
  map.entries.set(u"[CF_1]", entry("CF", "ALTRO"));
  const auto r = restore(doc.text, map);
  EXPECT_TRUE(r.uncertainVersion);
  EXPECT_EQ(r.restored, 0u);
  EXPECT_EQ(r.text, doc.text);
  EXPECT_EQ(r.unknownSpans.size(), 3u);
}

TEST_F(OneDocument, SourceWithItsOwnPlaceholderLikeTextIsRestoredOnlyExactly) {
  // The source document contained "[CF_9]" itself.
  auto withLiteral = protect({{"[PERSONA_1]", "Mario Rossi"}, {" cita [CF_9] e [Nota 1]."}});
  // The start counts units of the protected text: 11 for [PERSONA_1] plus 6 for " cita " make 17.
  withLiteral.record.literals = std::vector<Literal>{{17, u"[CF_9]"}};
  SessionMap m;
  m.entries = map.entries;
  m.currentOriginal = withLiteral.record;

  const auto exact = restoreReply(withLiteral.text, m);
  ASSERT_TRUE(exact.exact());
  EXPECT_EQ(toUtf8(exact.text), "Mario Rossi cita [CF_9] e [Nota 1].");
  // The restored value is as long as its placeholder, so the literal still starts at 17, and its 6
  // units end at 23.
  EXPECT_EQ(*exact.originalPlaceholders, (std::vector<TextRange>{{17, 23}}));
  EXPECT_EQ(exact.incompleteMetadata, true);  // "[Nota 1]" is not a recorded literal

  // With a literal on record, a token in edited text could be the source's own, so even
  // [PERSONA_1], which has a released value, is left.
  const auto edited = restoreReply(u16("Risposta: [PERSONA_1] e [CF_9]."), m);
  EXPECT_TRUE(edited.uncertainVersion);
  EXPECT_EQ(edited.restored, 0u);
  EXPECT_EQ(utf8(edited.unknown), (std::vector<std::string>{"[PERSONA_1]", "[CF_9]"}));
}

TEST_F(OneDocument, RecordWithoutLiteralListPredatesThemAndRefusesPatternRestoration) {
  // A missing list is not the same as an empty one: nothing then tells whether the source had such
  // tokens itself.
  map.currentOriginal->literals.reset();
  const auto r = restoreReply(u16("[PERSONA_1]"), map);
  EXPECT_TRUE(r.uncertainVersion);
  EXPECT_EQ(r.restored, 0u);
}

TEST_F(OneDocument, SeveralOrLegacyDocumentsAreNeverRestored) {
  auto other = protect({{"[CF_1]", "RSSMRA80A01H501U"}}, "src2:" + std::string(64, 'b'));
  SessionMap two = map;
  two.originals.emplace();
  two.originals->append(other.record);
  // Both documents give [CF_1] the same value, yet restoreReply refuses; restore without a scope
  // is the call that accepts shared placeholders.
  auto r = restoreReply(u16("[CF_1]"), two);
  EXPECT_TRUE(r.uncertainVersion);
  EXPECT_EQ(r.restored, 0u);

  SessionMap legacy = map;
  legacy.currentOriginal->source.reset();
  // Even the unchanged text, which the record would otherwise match exactly, comes back as it went
  // in.
  r = restoreReply(doc.text, legacy);
  EXPECT_TRUE(r.uncertainVersion);
  EXPECT_EQ(r.text, doc.text);
}

TEST(Restore, WithoutScopeRestoresOnlyPlaceholdersSharedByEveryDocument) {
  auto a = protect({{"[PERSONA_1]", "Mario Rossi"}, {" e "}, {"[CF_1]", "RSSMRA80A01H501U"}},
                   "src2:" + std::string(64, 'a'));
  auto b = protect({{"[PERSONA_1]", "Mario Rossi"}}, "src2:" + std::string(64, 'b'));
  SessionMap m;
  m.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  m.entries.set(u"[CF_1]", entry("CF", "RSSMRA80A01H501U"));
  m.originals.emplace();
  m.originals->append(a.record);
  // The current record counts as a document beside those in originals. [CF_1] occurs in the first
  // one only, so it stays until a scope selects that document.
  m.currentOriginal = b.record;
  const auto r = restore(u16("[PERSONA_1] / [CF_1]"), m);
  EXPECT_EQ(toUtf8(r.text), "Mario Rossi / [CF_1]");
  EXPECT_TRUE(r.uncertainVersion);
  // The scope picks one document; then its records alone decide.
  const auto scoped = restore(u16("[PERSONA_1] / [CF_1]"), m, "src2:" + std::string(64, 'a'));
  EXPECT_EQ(toUtf8(scoped.text), "Mario Rossi / RSSMRA80A01H501U");
  EXPECT_FALSE(scoped.uncertainVersion);
}

TEST(Restore, TwoDifferentRecordsOfTheSameTextAreAmbiguousEqualOnesCountOnce) {
  auto a = protect({{"[PERSONA_1]", "Mario Rossi"}});
  auto b = a;
  // Only the source differs, so both records lead to the same restored text and the match stays
  // exact.
  b.record.source = "src2:" + std::string(64, 'c');
  SessionMap m;
  m.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi", {"ROSSI"}));
  m.originals.emplace();
  m.originals->append(a.record);
  m.currentOriginal = b.record;
  EXPECT_TRUE(restore(a.text, m).exact());

  // "ROSSI" is a listed variant, so this record still agrees with its entry; the conflict is
  // purely between the two records.
  m.currentOriginal->occurrences[0].value = u"ROSSI";
  const auto r = restore(a.text, m);
  EXPECT_FALSE(r.exact());
  EXPECT_TRUE(r.uncertainVersion);
}

TEST(SamePlaceholders, NoticesAnyChangeNearAPlaceholder) {
  // The wording around placeholders may change freely, but their order, number, letter case and
  // brackets may not. A token outside the known categories counts too: nota_3 against nota_4 is a
  // difference.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Ciao [PERSONA_1], ecco [CF_2].", "Salve [PERSONA_1]!\n\nEcco il codice [CF_2]", true},
      {"[PERSONA_1] [CF_2]", "[CF_2] [PERSONA_1]", false},
      {"[PERSONA_1]", "[PERSONA_1", false},
      {"[PERSONA_1]", "[Persona_1]", false},
      {"[PERSONA_1]", "[PERSONA_1] [PERSONA_1]", false},
      {"vedi nota_3", "vedi nota_4", false},
      {"[Società 2]", "[Società 2]", true},
      {"nessuno", "nessuno qui", true},
  };
  for (const auto& c : cases) EXPECT_EQ(samePlaceholders(u16(c.a), u16(c.b)), c.same) << c.a << " | " << c.b;
}

}  // namespace
}  // namespace tarvela::mask
