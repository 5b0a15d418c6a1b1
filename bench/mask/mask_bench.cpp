// Restoration, history commits and key derivation at the sizes users reach.
#include <benchmark/benchmark.h>

#include "core/crypto.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "mask/map_history.h"
#include "mask/map_json.h"
#include "mask/placeholder.h"
#include "mask/restore.h"

namespace {

using namespace tarvela;
using namespace tarvela::mask;

constexpr int kEntries = 5000;
const std::string kSource = "src2:" + std::string(64, 'a');

// A map of 5,000 PERSONA entries, all used by one released record.
SessionMap bigMap() {
  SessionMap map;
  VersionRecord record;
  std::u16string text;
  for (int i = 1; i <= kEntries; ++i) {
    const std::u16string key = makePlaceholder("PERSONA", i);
    map.entries.set(key, MapEntry{"PERSONA", u16("Nome Cognome ") + fromUtf8(std::to_string(i)), {}});
    record.occurrences.push_back({static_cast<int64_t>(text.size()), key, map.entries.find(key)->value});
    text += key + u" ";
  }
  record.digest = sha256Hex(text);
  record.length = static_cast<int64_t>(text.size());
  record.literals.emplace();
  record.source = kSource;
  map.currentOriginal = std::move(record);
  return map;
}

// About 1,000,000 characters of reply with 20,000 placeholder-like texts in
// the forms assistants produce, a few of them unknown.
std::u16string bigReply() {
  const char* filler = "Il contratto è stato firmato dalle parti e registrato in data odierna. ";
  std::u16string reply;
  for (int i = 0; i < 20000; ++i) {
    const std::string n = std::to_string(i % kEntries + 1);
    switch (i % 5) {
      case 0: reply += u16("[PERSONA_" + n + "]"); break;
      case 1: reply += u16("persona-" + n); break;
      case 2: reply += u16("{Person " + n + "}"); break;
      case 3: reply += u16("\\[PERSONA\\_" + n + "\\]"); break;
      default: reply += u16("[Nota " + n + "]"); break;
    }
    reply += u' ';
    reply += u16(filler).substr(0, 37);
    reply += u' ';
  }
  return reply;
}

void BM_RestoreReply(benchmark::State& state) {
  const SessionMap map = bigMap();
  const std::u16string reply = bigReply();
  size_t restored = 0;
  for (auto _ : state) {
    const RestoreResult r = restoreReply(reply, map);
    restored = r.restored;
    benchmark::DoNotOptimize(r.text.data());
  }
  state.counters["chars"] = static_cast<double>(reply.size());
  state.counters["restored"] = static_cast<double>(restored);
}
BENCHMARK(BM_RestoreReply)->Unit(benchmark::kMillisecond);

// One released record of about 41 KB: 200 of them come near the history's
// 8,388,608-byte limit.
SessionMap releasedVersion(int i) {
  SessionMap m;
  m.entries.set(u"[CF_1]", MapEntry{"CF", u"RSSMRA80A01H501U", {}});
  VersionRecord r;
  r.digest = sha256Hex(std::to_string(i));
  r.source = kSource;
  r.literals.emplace();
  for (int k = 0; k < 620; ++k) r.occurrences.push_back({k * 10, u"[CF_1]", u"RSSMRA80A01H501U"});
  r.length = 6200;
  m.currentOriginal = std::move(r);
  return m;
}

// Commit of one more record into a history of state.range(0) records: the
// time must not grow with the history.
void BM_CommitReleased(benchmark::State& state) {
  SessionMap history = releasedVersion(-1);
  for (int i = 0; i < state.range(0); ++i) {
    const SessionMap v = releasedVersion(i);
    history = commitReleased(history, {&v});
  }
  const SessionMap next = releasedVersion(100000);
  for (auto _ : state) {
    SessionMap out = commitReleased(history, {&next});
    benchmark::DoNotOptimize(out.originals->jsonBytes());
  }
  state.counters["historyBytes"] = static_cast<double>(history.originals ? history.originals->jsonBytes() : 2);
}
BENCHMARK(BM_CommitReleased)->Arg(0)->Arg(50)->Arg(100)->Arg(150)->Arg(199)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2(benchmark::State& state) {
  const std::string salt(16, 's');
  for (auto _ : state) {
    benchmark::DoNotOptimize(pbkdf2Sha256("una frase segreta", salt, 600000, 32));
  }
}
BENCHMARK(BM_Pbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
