// Restoring any reply with a fixed map: never a crash, every reported
// position inside the restored text, and a reply without placeholder-like
// text comes back unchanged.
#include "fuzz_input.h"
#include "mask/restore.h"

namespace {

tarvela::mask::SessionMap fixedMap() {
  using namespace tarvela::mask;
  SessionMap map;
  map.entries.set(u"[PERSONA_1]", MapEntry{"PERSONA", u"Mario Rossi", {u"ROSSI MARIO"}});
  map.entries.set(u"[CF_1]", MapEntry{"CF", u"RSSMRA80A01H501U", {}});
  map.entries.set(u"[EMAIL_2]", MapEntry{"EMAIL", u"a@b.it", {}});
  VersionRecord record;
  record.digest = std::string(64, 'a');
  record.length = 11;
  record.occurrences.push_back({0, u"[PERSONA_1]", u"Mario Rossi"});
  record.literals.emplace();
  record.source = "src2:" + std::string(64, 'b');
  map.currentOriginal = record;
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvela;
  static const mask::SessionMap map = fixedMap();
  const std::u16string reply = fuzz::utf16Units(data, size);
  for (const mask::RestoreResult& r : {mask::restoreReply(reply, map), mask::restoreWithMap(reply, map.entries)}) {
    for (const mask::TextRange& span : r.unknownSpans) {
      fuzz::require(span.start < span.end && span.end <= r.text.size(), "unknown span inside the text");
    }
    if (r.restored == 0 && r.unknownSpans.empty()) fuzz::require(r.text == reply, "nothing to restore: unchanged");
  }
  return 0;
}
