/*
 * Checks the session map as data: its JSON form, the rules that decide whether such JSON is
 * accepted, the grouping of its records into documents, and the order of its entries. The writer
 * and parser are tested as a pair, where parsing and writing again must give identical bytes,
 * while the rules are tested on hand-built JSON with one part replaced at a time. Record positions
 * count units of the protected text, the one that contains the placeholders, and the validity and
 * grouping cases depend on that.
 */
#include "mask/session_map.h"

#include <gtest/gtest.h>

#include "core/utf.h"
#include "map_fixture.h"
#include "mask/documents.h"
#include "mask/map_json.h"

namespace tarvela::mask {
namespace {

using testing::entry;
using testing::protect;

// Has the shape of a digest, 64 lower-case hex digits; the records built below don't need one
// computed from a real text.
const std::string kDigest(64, 'e');
// The same source that protect gives a record when the call names none, which the document tests
// rely on.
const std::string kSource = "src2:" + std::string(64, 'a');

// A valid map's JSON in which the tests replace one part at a time.
std::string mapJson(const std::string& entries, const std::string& record) {
  // Both arguments are pasted in as raw JSON, so a case can pass a malformed part.
  return R"({"version":1,"entries":)" + entries + R"(,"currentOriginal":)" + record + "}";
}
const std::string kEntries =
    R"({"[PERSONA_1]":{"type":"PERSONA","value":"Mario Rossi","variants":["ROSSI MARIO"]}})";
// The extra text has to bring its own leading comma. The length is a string so that cases can
// write forms such as 40.0 or -1 exactly as they should stand in the JSON.
std::string record(const std::string& occurrences, const std::string& extra = "", const std::string& length = "40") {
  return R"({"digest":")" + kDigest + R"(","length":)" + length + R"(,"occurrences":)" + occurrences + extra + "}";
}
// The placeholder covers units 0 to 11 of the text, which fits the default length of 40 but not
// the length of 10 used in one case.
const std::string kOccurrences = R"([{"start":0,"placeholder":"[PERSONA_1]","value":"ROSSI MARIO"}])";

TEST(SessionMapJson, WritesCompactJsonWithKeysInOrderAndStandardEscaping) {
  SessionMap m;
  m.entries.set(u"[PERSONA_2]", entry("PERSONA", "Anna \"Ann\" Bianchi\n\t\x01", {"Città"}));
  // Added second although it sorts first, so sorted output would fail the comparison.
  m.entries.set(u"[CF_1]", entry("CF", "X\\Y"));
  auto p = protect({{"[PERSONA_2]", "Città"}});
  p.record.documentName = u"contratto.md";
  // The list is optional and has to exist before append. No current record is set, and the
  // expected JSON has no key for it.
  m.originals.emplace();
  m.originals->append(p.record);
  const std::string json = toJson(m);
  const std::string expected =
      R"({"version":1,"entries":{"[PERSONA_2]":{"type":"PERSONA","value":"Anna \"Ann\" Bianchi\n\t\u0001",)"
      R"("variants":["Città"]},"[CF_1]":{"type":"CF","value":"X\\Y","variants":[]}},"originals":[{"digest":")" +
      p.record.digest +
      R"(","length":11,"occurrences":[{"start":0,"placeholder":"[PERSONA_2]","value":"Città"}],"literals":[],)"
      R"("source":")" + kSource + R"(","documentName":"contratto.md"}]})";
  EXPECT_EQ(json, expected);
  // The byte count has to agree with the real output, here including multi-byte characters and
  // escapes.
  EXPECT_EQ(mapJsonBytes(m), json.size());
  // The list's text runs from its opening bracket to its closing one; the 1 taken off is the brace
  // that closes the map.
  EXPECT_EQ(m.originals->jsonBytes(), json.size() - json.find("[{\"digest") - 1);

  // Reading it back keeps the entries' order and gives the same bytes.
  const auto back = parseSessionMap(json);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(toUtf8(back->entries.begin()->first), "[PERSONA_2]");
  // Equal bytes show that neither order, escapes nor optional fields were lost on the way.
  EXPECT_EQ(toJson(*back), json);
}

TEST(SessionMapJson, ValidityTable) {
  // Numbers behind some cases: 9007199254740992 is 2^53, one above the largest length accepted.
  // The overlapping occurrence starts at 5, inside the first one's 0 to 11, and the second literal
  // at 22, inside the first one's 20 to 26. The 129-unit literal gets a text length of 200, so
  // that it fits (11 + 129 = 140) and its own length is what refuses it. The 100,000 open brackets
  // have to give false without exhausting the stack.
  struct Case {
    const char* why;
    std::string json;
    bool valid;
  } cases[] = {
      {"valid", mapJson(kEntries, record(kOccurrences)), true},
      {"no records at all", R"({"version":1,"entries":{}})", true},
      {"integral float length", mapJson(kEntries, record(kOccurrences, "", "40.0")), true},
      {"version 2", R"({"version":2,"entries":{}})", false},
      {"entries is an array", R"({"version":1,"entries":[]})", false},
      {"not an object", R"([1,2])", false},
      {"not JSON", "{version:1}", false},
      {"key of another category", mapJson(R"({"[CF_1]":{"type":"PERSONA","value":"x","variants":[]}})", "{}"),
       false},
      {"unknown category",
       R"({"version":1,"entries":{"[NOTA_1]":{"type":"NOTA","value":"x","variants":[]}}})", false},
      {"leading zero key",
       R"({"version":1,"entries":{"[CF_01]":{"type":"CF","value":"x","variants":[]}}})", false},
      {"variants not strings",
       R"({"version":1,"entries":{"[CF_1]":{"type":"CF","value":"x","variants":[1]}}})", false},
      {"originals not an array", R"({"version":1,"entries":{},"originals":{}})", false},
      {"upper-case digest", mapJson(kEntries, R"({"digest":")" + std::string(64, 'E') +
                                                  R"(","length":1,"occurrences":[]})"),
       false},
      {"negative length", mapJson(kEntries, record("[]", "", "-1")), false},
      {"length above 2^53-1", mapJson(kEntries, record("[]", "", "9007199254740992")), false},
      {"bad source", mapJson(kEntries, record(kOccurrences, R"(,"source":"src3:)" + kDigest + "\"")), false},
      {"bare digest source", mapJson(kEntries, record(kOccurrences, R"(,"source":")" + kDigest + "\"")), true},
      {"long name",
       mapJson(kEntries, record(kOccurrences, R"(,"documentName":")" + std::string(4097, 'n') + "\"")), false},
      {"occurrence value not a form",
       mapJson(kEntries, record(R"([{"start":0,"placeholder":"[PERSONA_1]","value":"Rossi"}])")), false},
      {"occurrence of no entry",
       mapJson(kEntries, record(R"([{"start":0,"placeholder":"[PERSONA_9]","value":"Rossi"}])")), false},
      {"occurrences overlap",
       mapJson(kEntries, record(R"([{"start":0,"placeholder":"[PERSONA_1]","value":"ROSSI MARIO"},)"
                                R"({"start":5,"placeholder":"[PERSONA_1]","value":"ROSSI MARIO"}])")),
       false},
      {"occurrence past the end", mapJson(kEntries, record(kOccurrences, "", "10")), false},
      {"literal empty", mapJson(kEntries, record(kOccurrences, R"(,"literals":[{"start":20,"value":""}])")),
       false},
      {"literals out of order",
       mapJson(kEntries,
               record(kOccurrences, R"(,"literals":[{"start":20,"value":"[CF_9]"},{"start":22,"value":"[CF_8]"}])")),
       false},
      {"literal ok", mapJson(kEntries, record(kOccurrences, R"(,"literals":[{"start":20,"value":"[CF_9]"}])")),
       true},
      {"literal too long",
       mapJson(kEntries, record(kOccurrences, R"(,"literals":[{"start":11,"value":")" + std::string(129, 'x') +
                                                  "\"}]", "200")),
       false},
      {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidMapJson(c.json), c.valid) << c.why;
}

TEST(DocumentsOf, GroupsRecordsBySourceAndMarksLegacyAndAmbiguousOnes) {
  SessionMap m;
  m.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  auto a = protect({{"[PERSONA_1]", "Mario Rossi"}, {" uno"}});
  a.record.documentName = u"uno.md";
  auto b = protect({{"[PERSONA_1]", "Mario Rossi"}, {" due"}});

  // One record without source: one legacy document keyed by its digest.
  auto legacy = a.record;
  // Without a source the record can't be tied to other records of the same document.
  legacy.source.reset();
  m.currentOriginal = legacy;
  auto docs = documentsOf(m);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].source, legacy.digest);
  EXPECT_TRUE(docs[0].legacy);

  // Two such records: two documents.
  m.originals.emplace();
  // The same record now stands in both places. Equal digests don't merge legacy records, so an
  // index is added to keep their keys apart.
  m.originals->append(legacy);
  docs = documentsOf(m);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].source, legacy.digest + ":legacy:0");

  // Records of one source form one document named by its first name.
  m.originals.emplace();
  // The new, empty list above dropped the legacy record; this one and the next share the default
  // source but have different texts.
  m.originals->append(a.record);
  m.currentOriginal = b.record;
  docs = documentsOf(m);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].source, kSource);
  // The name comes from the record in originals, which is read before the current one.
  EXPECT_EQ(docs[0].name, u"uno.md");
  // Both records use [PERSONA_1], and it is counted once for the document.
  EXPECT_EQ(docs[0].placeholders, 1u);
  EXPECT_FALSE(docs[0].legacy);

  // A record whose literal is a Placeholder of the group is set apart.
  auto c = protect({{"vedi [PERSONA_1]"}});
  // "vedi " takes 5 units, so the literal starts at 5. The same token stands for a value in the
  // other record and for itself here, so one group can't serve both.
  c.record.literals = std::vector<Literal>{{5, u"[PERSONA_1]"}};
  m.currentOriginal = c.record;
  docs = documentsOf(m);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[1].source, kSource + ":ambiguous");
}

TEST(MapEntries, KeepsInsertionOrderThroughReplaceAndErase) {
  MapEntries e;
  e.set(u"[CF_1]", entry("CF", "a"));
  e.set(u"[CF_2]", entry("CF", "b"));
  e.set(u"[CF_3]", entry("CF", "c"));
  // Setting an existing key changes the value but keeps its place, so [CF_1] stays first.
  e.set(u"[CF_1]", entry("CF", "z"));
  e.erase(u"[CF_2]");
  std::vector<std::string> keys;
  for (const auto& [k, v] : e) keys.push_back(toUtf8(k) + "=" + toUtf8(v.value));
  EXPECT_EQ(keys, (std::vector<std::string>{"[CF_1]=z", "[CF_3]=c"}));
  // This key stood behind the erased one, so lookup has to keep working after the gap closes.
  EXPECT_EQ(toUtf8(e.find(u"[CF_3]")->value), "c");
  EXPECT_EQ(e.find(u"[CF_2]"), nullptr);
}

}  // namespace
}  // namespace tarvela::mask
