// Masking, building a result, restoration, history commits and key
// derivation at the sizes users reach.
#include <benchmark/benchmark.h>

#include "app/build_result.h"
#include "core/crypto.h"
#include "core/memory_policy.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "mask/map_history.h"
#include "mask/map_json.h"
#include "mask/masking.h"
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

// A legal text of about `chars` characters holding `spans` values of several
// kinds (people written in three ways, tax codes, e-mails, IBANs, phones),
// each value used several times, with the spans detection would return: all
// also found by the baseline engine, as in a real result.
struct Document {
  std::u16string text;
  detect::SpanList spans;
};

Document protectedDocument(size_t chars, size_t spans) {
  Document d;
  const std::u16string filler = u" ha sottoscritto il presente atto e dichiara di aver ricevuto copia. ";
  const size_t fill = chars / spans > 40 ? chars / spans - 16 : 10;
  for (size_t i = 0; i < spans; ++i) {
    const size_t person = i / 3 % 1500;
    std::u16string value;
    std::string type = "PERSONA";
    switch (i % 6) {
      case 0: value = u16("Mario Rossi" + std::to_string(person)); break;
      case 1: value = u16("ROSSI" + std::to_string(person) + " MARIO"); break;
      case 2: value = u16("Rossi" + std::to_string(person)); break;
      case 3: type = "CF"; value = u16("RSSMRA80A01H" + std::to_string(100 + i % 800) + "U"); break;
      case 4: type = "EMAIL"; value = u16("utente" + std::to_string(i % 700) + "@example.it"); break;
      default: type = "TELEFONO"; value = u16("333 12" + std::to_string(10000 + i % 900)); break;
    }
    for (size_t n = 0; n < fill; n += filler.size()) d.text += filler.substr(0, std::min(filler.size(), fill - n));
    d.spans.push_back(detect::makeSpan(type, d.text + value, d.text.size(), d.text.size() + value.size()));
    d.text += value;
  }
  auto context = std::make_shared<detect::IdentityContext>();
  context->text = d.text;
  context->old = d.spans;
  for (auto& s : d.spans) s.context = context;
  return d;
}

void BM_Mask(benchmark::State& state) {
  const Document d = protectedDocument(1'000'000, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const MaskResult r = tarvela::mask::mask(d.text, d.spans, nullptr, {}, {});
    benchmark::DoNotOptimize(r.text.data());
  }
  state.counters["chars"] = static_cast<double>(d.text.size());
  state.counters["spans"] = static_cast<double>(d.spans.size());
}
BENCHMARK(BM_Mask)->Arg(5000)->Unit(benchmark::kMillisecond);

// A whole result of a 500-page document: masking, the masked name, one token
// count of the output, the Receipt.
void BM_BuildResult(benchmark::State& state) {
  const Document d = protectedDocument(1'500'000, 10'000);
  DocumentJob job;
  job.fileName = u"Mario_Rossi7_contratto.pdf";
  job.originalSha256 = sha256Hex(std::string_view("original"));
  job.rawText = d.text;
  job.rawTokens = 400'000;
  job.markdown = d.text;
  job.spans = d.spans;
  ResultOptions options;
  options.protect = true;
  for (auto _ : state) {
    const JobResult r = buildResult(job, job.spans, options);
    benchmark::DoNotOptimize(r.output.data());
  }
  state.counters["chars"] = static_cast<double>(d.text.size());
}
BENCHMARK(BM_BuildResult)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The programs keep freed memory for reuse; --default-allocator measures without.
  bool defaultAllocator = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--default-allocator") {
      defaultAllocator = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!defaultAllocator) tarvela::keepFreedMemoryForReuse();
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
