// recognize on texts built to make a careless rule reread the text per
// candidate: a code-like shape repeated without end, thousands of distinct
// companies mentioned twice, a name of thousands of hyphenated parts, labels
// that end like a role ("data:") before a place, slash pairs. Each shape runs
// at 1 MB and 2 MB: the time must double, not quadruple, and "IT60 " repeated
// 200,000 times (1 MB) must stay well under a second.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/memory_policy.h"
#include "core/utf.h"
#include "detect/recognize.h"

namespace {

std::u16string repeated(std::u16string_view unit, size_t bytes) {
  std::u16string s;
  while (s.size() < bytes) s += unit;
  return s;
}

std::u16string companies(size_t bytes) {
  std::u16string s;
  for (unsigned i = 0; s.size() < bytes; ++i) {
    std::u16string name = u"Z";
    for (unsigned k = i, j = 0; j < 5; ++j, k /= 26) name += static_cast<char16_t>(u'a' + k % 26);
    s += u"Ditta " + name + u" S.r.l. e " + name + u" Srl. ";
  }
  return s;
}

std::u16string hyphenatedName(size_t bytes) {
  const std::u16string parts = repeated(u"Ab-", bytes / 2 - 40);
  return u"Mario " + parts + u"Ab ha firmato. " + parts + u"Ab paga.";
}

std::u16string shape(int kind, size_t bytes) {
  switch (kind) {
    case 0: return repeated(u"IT60 ", bytes);
    case 1: return companies(bytes);
    case 2: return hyphenatedName(bytes);
    case 3: return repeated(u"Luogo e data: Roma, ", bytes);
    default: return repeated(u"– Rossi / Bianchi – ", bytes);
  }
}

void recognizeHostile(benchmark::State& state) {
  const std::u16string text = shape(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)) << 20);
  benchmark::DoNotOptimize(tarvela::detect::recognize(u"Mario Rossi, IT60 X054 2811 1010 0000 0123 456"));
  for (auto _ : state) benchmark::DoNotOptimize(tarvela::detect::recognize(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(recognizeHostile)
    ->ArgNames({"shape", "mb"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  tarvela::keepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
