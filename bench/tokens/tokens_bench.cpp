// tokens_bench FILE...: how fast texts are counted.
//
// For each UTF-8 file: countTokens over the whole text (median of several
// runs, MB/s of UTF-8 input), then a fresh createTokenCounter counter's first
// and second count of the same text. Finally long pieces, which must not be
// quadratic: 50,000 random letters and 100,000 times the same letter (after
// the one-off cost of the long-piece walk's tables). Times are CPU times.
// Lines are "key value" pairs that compare.sh reads.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/utf.h"
#include "reduce/tokens/tokenizer.h"

using namespace tarvela;
// CPU time of the calling thread: the machines these run on are shared, and
// wall time would measure the neighbours.
static double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
static double seconds(F&& f) {
  const double start = cpuSeconds();
  f();
  return cpuSeconds() - start;
}

int main(int argc, char** argv) {
  countTokens(u"warm up");  // loads the rank table
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string utf8 = bytes.str();
    const std::u16string text = fromUtf8(utf8);
    const double mb = static_cast<double>(utf8.size()) / 1e6;

    int64_t count = 0;
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) runs.push_back(seconds([&] { count = countTokens(text); }));
    std::sort(runs.begin(), runs.end());
    TokenCounter counter = createTokenCounter();
    int64_t first = 0, second = 0;
    const double firstTime = seconds([&] { first = counter(text); });
    const double secondTime = seconds([&] { second = counter(text); });

    std::printf("file %s\nbytes %zu\ntokens %lld\n", argv[i], utf8.size(), static_cast<long long>(count));
    std::printf("countTokens_MBps %.1f\n", mb / runs[runs.size() / 2]);
    std::printf("counter_first_ms %.1f\ncounter_second_ms %.1f\ncounter_speedup %.1f\n", firstTime * 1e3,
                secondTime * 1e3, firstTime / secondTime);
    if (first != count || second != count) {
      std::printf("MISMATCH counter %lld %lld\n", static_cast<long long>(first), static_cast<long long>(second));
      return 1;
    }
  }
  std::u16string letters;
  unsigned state = 12345;
  for (int i = 0; i < 50000; ++i) {
    state = state * 1103515245u + 12345u;
    letters.push_back(static_cast<char16_t>(u'a' + (state >> 16) % 26));
  }
  // The first piece of 64 KiB or more builds the long-piece walk's tables, once per process.
  std::printf("long_piece_tables_ms %.1f\n", seconds([&] { countTokens(std::u16string(70000, u'x')); }) * 1e3);
  std::printf("long_piece_50000_ms %.1f\n", seconds([&] { countTokens(letters); }) * 1e3);
  std::printf("repeated_piece_100000_ms %.1f\n", seconds([&] { countTokens(std::u16string(100000, u'a')); }) * 1e3);
  return 0;
}
