// recognize on realistic Italian legal text with the usual density of
// identifiers: contracts, court records, letters and invoices, generated
// deterministically and repeated with varying numbers up to the wanted size;
// on text dense with distinct person names; and on the 1 MB legal text with a
// user dictionary of 5,000 entries (against none, to show what it costs).
// Reports bytes per second (UTF-8 size of the text); the 1 MB and 10 MB runs
// show whether the time grows linearly. The process keeps freed memory for
// reuse as the program does (core/memory_policy.h); `--default-allocator`
// measures with the C library's defaults instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_policy.h"
#include "core/utf.h"
#include "detect/options.h"
#include "detect/recognize.h"

namespace {

using tarvela::u16;

std::string digits(unsigned& seed, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    out += static_cast<char>('0' + (seed >> 16) % 10);
  }
  return out;
}

// One block of about 2.5 KB in the style of the documents users protect.
std::string block(unsigned& seed) {
  std::string d4 = digits(seed, 4), d7 = digits(seed, 7), d2 = digits(seed, 2);
  return "## Contratto di locazione ad uso abitativo\n\n"
         "Con la presente scrittura privata, redatta in duplice originale, tra il sig. Marco de Rossi, nato a Roma il "
         "12/03/1980, C.F. RSSMRC80C12H501X, residente in Via Garibaldi n. " + d2 + ", 00185 Roma, tel. 06 " + d7 +
         ", e-mail marco.derossi@example.it, di seguito «il Locatore», e la società Alfa Beta S.r.l., P.IVA "
         "01234567897, con sede in Milano, PEC alfabeta@pec.example.it, di seguito «il Conduttore», si conviene e "
         "stipula quanto segue.\n\n"
         "1. Il canone annuo è convenuto in euro " + d4 + ",00 da corrispondere in dodici rate mensili anticipate "
         "mediante bonifico bancario sulle coordinate IT60 X054 2811 1010 0000 0123 456 intestate al Locatore, entro "
         "il giorno 5 di ogni mese. Il deposito cauzionale è pari a tre mensilità.\n\n"
         "2. Il Conduttore dichiara di aver visitato l'immobile e di averlo trovato adatto all'uso convenuto, in buono "
         "stato di manutenzione ed esente da difetti che possano influire sulla salute di chi vi abita.\n\n"
         "| Parte | Codice fiscale | Telefono |\n|---|---|---|\n| Locatore | RSSMRC80C12H501X | 333 " + d7 +
         " |\n| Garante | VRDLGU75D22F205Z | 02 " + d7 + " |\n\n"
         "### Verbale di udienza\n\nNel procedimento iscritto al n. " + d4 + "/2021 R.G., promosso con ricorso "
         "depositato il 3 marzo 2021, il Giudice, sentite le parti, rinvia la causa all'udienza del 15/06/2022 per la "
         "precisazione delle conclusioni. Il procedimento penale R.G.N.R. " + d4 + "/2020 resta sospeso. Il veicolo "
         "targato AB " + digits(seed, 3) + " CD risulta intestato al convenuto.\n\n"
         "Gentile cliente, le ricordiamo che la fattura n. " + d4 + " del 31/01/2023 di euro 1.250,00 risulta ancora "
         "da saldare. Per informazioni può contattare l'ufficio amministrazione al numero verde 800 " +
         digits(seed, 6) + " oppure scrivere a amministrazione@example.com. Distinti saluti.\n\n";
}

std::u16string corpus(size_t bytes) {
  unsigned seed = 42;
  std::string text;
  while (text.size() < bytes) text += block(seed);
  return u16(text);
}

void recognizeText(benchmark::State& state) {
  const size_t megabytes = static_cast<size_t>(state.range(0));
  const std::u16string text = corpus(megabytes * 1024 * 1024);
  // The first detection of a process compiles the patterns and builds the
  // word sets once (reported as "first_call_ms"); the timed runs measure the
  // throughput of every detection after it.
  const auto firstStart = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(tarvela::detect::recognize(corpus(64 * 1024)));
  const double firstCallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  const int64_t utf8Bytes = static_cast<int64_t>(tarvela::toUtf8(text).size());
  size_t spans = 0;
  for (auto _ : state) {
    auto result = tarvela::detect::recognize(text);
    spans = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * utf8Bytes);
  state.counters["spans"] = static_cast<double>(spans);
  state.counters["first_call_ms"] = firstCallMs;
}

// Person names at their densest: every line names a different person (a
// given name and an invented surname) after a title, and repeats the surname
// later on the line, so that coherence has 20,000 distinct names to find per
// megabyte. Time must grow linearly with the text (1 MB against 2 MB).
std::u16string manyNames(size_t bytes) {
  static const char* given[] = {"Mario", "Anna", "Luca", "Giulia", "Marco", "Sara", "Paolo", "Elena"};
  std::string text;
  for (unsigned i = 0; text.size() < bytes; ++i) {
    std::string surname = "Z";
    for (unsigned k = i, j = 0; j < 5; ++j, k /= 26) surname += static_cast<char>('a' + k % 26);
    text += "Il sig. " + std::string(given[i % 8]) + " " + surname + " ha firmato; poi " + surname +
            " è uscito e " + std::string(given[(i + 3) % 8]) + " lo ha seguito.\n";
  }
  return u16(text);
}

void recognizeManyNames(benchmark::State& state) {
  const std::u16string text = manyNames(static_cast<size_t>(state.range(0)) * 1024 * 1024);
  benchmark::DoNotOptimize(tarvela::detect::recognize(manyNames(64 * 1024)));
  const int64_t utf8Bytes = static_cast<int64_t>(tarvela::toUtf8(text).size());
  size_t spans = 0;
  for (auto _ : state) {
    auto result = tarvela::detect::recognize(text);
    spans = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * utf8Bytes);
  state.counters["spans"] = static_cast<double>(spans);
}

// A user's dictionary of `count` entries as people write them: client and
// company names, project codes, surnames, most of them absent from the
// text and a few present, with and without a category.
std::vector<tarvela::detect::DictionaryEntry> userDictionary(size_t count) {
  static const char* types[] = {"RISERVATO", "PERSONA", "SOCIETA", "RISERVATO", "LUOGO"};
  static const char* present[] = {"Alfa Beta", "Garibaldi", "Marco de Rossi", "amministrazione@example.com"};
  std::vector<tarvela::detect::DictionaryEntry> entries;
  unsigned seed = 7;
  for (size_t i = 0; i < count; ++i) {
    std::string term;
    if (i % 1000 < 4) {
      term = present[i % 1000];
    } else {
      const int words = 1 + static_cast<int>(i % 3);
      for (int w = 0; w < words; ++w) {
        if (w > 0) term += ' ';
        seed = seed * 1103515245u + 12345u;
        term += static_cast<char>('A' + (seed >> 16) % 26);
        const int letters = 3 + static_cast<int>((seed >> 8) % 8);
        for (int k = 0; k < letters; ++k) {
          seed = seed * 1103515245u + 12345u;
          term += static_cast<char>('a' + (seed >> 16) % 26);
        }
      }
      if (i % 7 == 0) term += " S.r.l.";
      if (i % 11 == 0) term = "PRJ-" + digits(seed, 5);
    }
    entries.push_back({u16(term), types[i % 5]});
  }
  return entries;
}

// recognize on the 1 MB legal text with a dictionary of range(0) entries:
// the difference to the run without entries is what the dictionary costs.
void recognizeWithDictionary(benchmark::State& state) {
  const std::u16string text = corpus(1024 * 1024);
  tarvela::detect::RecognitionOptions options;
  options.dictionary = userDictionary(static_cast<size_t>(state.range(0)));
  benchmark::DoNotOptimize(tarvela::detect::recognize(corpus(64 * 1024), options));
  size_t spans = 0;
  for (auto _ : state) {
    auto result = tarvela::detect::recognize(text, options);
    spans = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["spans"] = static_cast<double>(spans);
}

// Shared machines disturb single runs: five repetitions, reported with their
// median and their minimum (the run least disturbed by other work).
BENCHMARK(recognizeText)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

BENCHMARK(recognizeManyNames)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

BENCHMARK(recognizeWithDictionary)
    ->Arg(0)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

int main(int argc, char** argv) {
  bool defaults = false;
  for (int i = 1; i < argc; ++i) defaults = defaults || std::string_view(argv[i]) == "--default-allocator";
  if (!defaults) tarvela::keepFreedMemoryForReuse();
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--default-allocator") rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
