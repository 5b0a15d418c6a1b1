/*
 * Tests of the operations that carry a map's record along when its text is edited, cut, released
 * or merged. All but the batch case start from one short protected text with its map, apply an
 * operation and check what became of the offsets, digest, source or history. Where the result
 * still describes a text, restoring that text is the strongest check, since a wrong offset would
 * show up there. Refusals are compared by failure message, and byte counts against the serialised
 * map.
 */
#include "mask/map_history.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "map_fixture.h"
#include "mask/map_json.h"
#include "mask/restore.h"

namespace tarvela::mask {
namespace {

using testing::entry;
using testing::protect;

// Turns a refusal into a string to compare: the message of a Failure, or "no failure" when the
// call returns. Other exceptions pass through and fail the test, so they can't pass for an
// expected refusal.
std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.message();
  }
  return "no failure";
}

// GoogleTest builds a fresh fixture for each test, so a test may change `map` without affecting
// the others.
struct Released : ::testing::Test {
  // Must stay declared before `map`, whose initialiser copies doc.record: members are initialised
  // in declaration order. The text has 32 units, with [PERSONA_1] at 8 and [CF_1] at 25; the
  // offsets expected below follow from these.
  testing::Protected doc = protect({{"Il sig. "}, {"[PERSONA_1]", "Mario Rossi"}, {" paga "}, {"[CF_1]", "RSS"},
                                    {"."}});
  SessionMap map = [this] {
    SessionMap m;
    m.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
    m.entries.set(u"[CF_1]", entry("CF", "RSS"));
    m.currentOriginal = doc.record;
    return m;
  }();
};

TEST_F(Released, RebaseMovesEveryOccurrenceAfterAnEditOfOrdinaryText) {
  const std::u16string edited = u16("# Titolo\n\nIl signor [PERSONA_1] paga [CF_1] subito.");
  const SessionMap moved = rebase(doc.text, edited, map);
  ASSERT_TRUE(moved.currentOriginal);
  EXPECT_EQ(moved.currentOriginal->digest, sha256Hex(edited));
  EXPECT_EQ(moved.currentOriginal->source, doc.record.source);
  // The moved record restores the edited text exactly.
  const auto r = restore(edited, moved);
  ASSERT_TRUE(r.exact());
  EXPECT_EQ(toUtf8(r.text), "# Titolo\n\nIl signor Mario Rossi paga RSS subito.");

  // [PERSONA_1] has become [PERSONA_2], so the recorded occurrences no longer match the edited
  // text and the edit is refused.
  EXPECT_EQ(failureOf([&] { rebase(doc.text, u16("Il sig. [PERSONA_2] paga [CF_1]."), map); }),
            "PLACEHOLDERS_CHANGED");
  // A text the map does not describe leaves the map as it was.
  const SessionMap same = rebase(u16("altro [CF_1]"), u16("altro testo [CF_1]"), map);
  EXPECT_EQ(same.currentOriginal->digest, doc.record.digest);
}

TEST_F(Released, RebaseOfAnUnsourcedRecordStampsItsFormerDigest) {
  // Without a source, the digest held before the edit becomes the source, which keeps the moved
  // record tied to the text it came from.
  map.currentOriginal->source.reset();
  const SessionMap moved = rebase(doc.text, doc.text + u"\n", map);
  EXPECT_EQ(moved.currentOriginal->source, doc.record.digest);
}

TEST_F(Released, SlicePartKeepsWhatStartsInsideAndRefusesCutPlaceholders) {
  const size_t cut = doc.text.find(u" paga");
  const std::u16string second = doc.text.substr(cut);
  // The cut is at 19, right after [PERSONA_1], so that occurrence drops out and [CF_1] moves from
  // 25 to 25 - 19 = 6.
  const SessionMap part = slicePart(doc.text, second, cut, map);
  ASSERT_EQ(part.currentOriginal->occurrences.size(), 1u);
  EXPECT_EQ(part.currentOriginal->occurrences[0].start, 6);
  EXPECT_EQ(part.currentOriginal->length, static_cast<int64_t>(second.size()));
  EXPECT_TRUE(restore(second, part).exact());

  // Offset 11 lies within [PERSONA_1], which runs from 8 to 19; half a placeholder could not be
  // restored.
  const size_t inside = doc.text.find(u"[PERSONA_1]") + 3;
  EXPECT_EQ(failureOf([&] { slicePart(doc.text, doc.text.substr(inside), inside, map); }),
            "ORIGINAL_METADATA_MISSING");
  // The part must be what the whole text holds at the given offset: at 0 it reads "Il s", not
  // "paga".
  EXPECT_EQ(failureOf([&] { slicePart(doc.text, u"paga", 0, map); }), "ORIGINAL_METADATA_MISSING");
  SessionMap none = map;
  none.currentOriginal.reset();
  EXPECT_EQ(failureOf([&] { slicePart(doc.text, doc.text, 0, none); }), "ORIGINAL_METADATA_MISSING");

  // The whole text of an unsourced record stays unsourced.
  map.currentOriginal->source.reset();
  EXPECT_FALSE(slicePart(doc.text, doc.text, 0, map).currentOriginal->source);
  // A real part differs from the whole text, so it takes the whole text's digest as its source.
  EXPECT_EQ(slicePart(doc.text, second, cut, map).currentOriginal->source, doc.record.digest);
}

TEST_F(Released, CommitAddsEachReleaseOnceAndDropsTheCurrentRecord) {
  SessionMap committed = commitReleased(map, {&map, &map});
  EXPECT_FALSE(committed.currentOriginal);
  ASSERT_TRUE(committed.originals);
  EXPECT_EQ(committed.originals->size(), 1u);
  committed = commitReleased(committed, {&map});
  EXPECT_EQ(committed.originals->size(), 1u);
  EXPECT_EQ(mapJsonBytes(committed), toJson(committed).size());
  EXPECT_FALSE(map.originals);  // the argument is untouched

  SessionMap unreleased = map;
  unreleased.currentOriginal.reset();
  EXPECT_EQ(failureOf([&] { commitReleased(map, {&unreleased}); }), "ORIGINAL_METADATA_MISSING");
}

TEST_F(Released, TheTwoHundredAndFirstRecordIsRefusedAndTheHistoryStaysUsable) {
  SessionMap history = map;
  for (int i = 0; i < 200; ++i) {
    SessionMap version = map;
    // The versions differ in their digest alone, which is enough to make each a record of its own.
    version.currentOriginal->digest = sha256Hex(std::to_string(i));
    history = commitReleased(history, {&version});
  }
  ASSERT_EQ(history.originals->size(), 200u);
  SessionMap one_more = map;
  one_more.currentOriginal->digest = sha256Hex(std::string("201"));
  EXPECT_EQ(failureOf([&] { commitReleased(history, {&one_more}); }), "ORIGINAL_HISTORY_FULL");
  // A release already recorded still goes through.
  SessionMap again = map;
  // The pass with i = 7 stored this digest, so nothing is added and the full history is no
  // obstacle.
  again.currentOriginal->digest = sha256Hex(std::string("7"));
  EXPECT_EQ(commitReleased(history, {&again}).originals->size(), 200u);
  EXPECT_EQ(mapJsonBytes(history), toJson(history).size());
}

TEST_F(Released, HistoryBytesAreLimitedAndMeasuredAsSerialised) {
  // Records of about 1 MB each: the ninth passes 8,388,608 bytes.
  SessionMap big = map;
  big.currentOriginal->documentName = std::u16string(4000, u'n');
  big.currentOriginal->occurrences.clear();
  big.currentOriginal->length = 1;
  big.currentOriginal->literals = std::vector<Literal>{};
  // Literals laid end to end: the last starts at 6999 * 128 = 895,872 and ends at 896,000, the
  // record length set below.
  for (int i = 0; i < 7000; ++i) big.currentOriginal->literals->push_back({i * 128, std::u16string(128, u'x')});
  big.currentOriginal->length = 7000 * 128;
  SessionMap history = map;
  int added = 0;
  std::string why;
  for (int i = 0; i < 20 && why.empty(); ++i) {
    SessionMap version = big;
    version.currentOriginal->digest = sha256Hex(std::to_string(i));
    why = failureOf([&] { history = commitReleased(history, {&version}); });
    // An accepted version clears `why` so that the loop goes on; a refusal leaves its message
    // there and ends it. The throw skips the assignment, so `history` keeps the last accepted
    // state.
    if (why == "no failure") {
      why.clear();
      ++added;
    }
  }
  EXPECT_EQ(why, "ORIGINAL_HISTORY_FULL");
  const size_t recordBytes = recordJsonBytes(*big.currentOriginal);
  // n records of R bytes need n * R, plus n - 1 commas and 2 brackets, so n * (R + 1) + 1 must
  // stay within the limit; solved for n, that is this expression. The digests are equally long, so
  // `big` has the size of each version.
  EXPECT_EQ(static_cast<size_t>(added), (kMaxHistoryBytes - 2 + 1) / (recordBytes + 1));
  EXPECT_LE(history.originals->jsonBytes(), kMaxHistoryBytes);
  EXPECT_EQ(mapJsonBytes(history), toJson(history).size());
}

TEST(MergeBatch, JoinsItemsIntoOneRestorableDocument) {
  const std::string source = "src2:" + std::string(64, 'f');
  auto a = protect({{"Uno: "}, {"[PERSONA_1]", "Mario Rossi"}}, source);
  auto b = protect({{"Due: "}, {"[PERSONA_1]", "Anna Bianchi"}, {" "}, {"[CF_1]", "BNCNNA"}}, source);
  SessionMap ma, mb;
  ma.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  ma.currentOriginal = a.record;
  mb.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi", {"Anna Bianchi"}));
  mb.entries.set(u"[CF_1]", entry("CF", "BNCNNA"));
  mb.currentOriginal = b.record;
  const MergedBatch merged = mergeBatch({{a.text, ma}, {b.text, mb}}, source);
  EXPECT_EQ(toUtf8(merged.text), "Uno: [PERSONA_1]\n\nDue: [PERSONA_1] [CF_1]");
  EXPECT_EQ(merged.map.originals->size(), 2u);
  EXPECT_EQ(merged.map.currentOriginal->documentName, u"Tarvela");
  EXPECT_EQ(merged.map.currentOriginal->occurrences[1].start, 23);
  // Both items use [PERSONA_1] for different people, so only the position of each occurrence tells
  // Mario Rossi from Anna Bianchi.
  const auto r = restoreReply(merged.text, merged.map);
  ASSERT_TRUE(r.exact());
  EXPECT_EQ(toUtf8(r.text), "Uno: Mario Rossi\n\nDue: Anna Bianchi BNCNNA");

  // Each item's record must carry the source given for the batch, and below, the record must
  // describe the text it is paired with: `ma` belongs to a.text.
  EXPECT_EQ(failureOf([&] { mergeBatch({{a.text, ma}}, "src2:" + std::string(64, '0')); }),
            "ORIGINAL_METADATA_MISSING");
  EXPECT_EQ(failureOf([&] { mergeBatch({{b.text, ma}}, source); }), "ORIGINAL_METADATA_MISSING");
}

}  // namespace
}  // namespace tarvela::mask
