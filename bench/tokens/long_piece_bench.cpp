// long_piece_bench [BYTES]: byte-pair merging of single long pieces, the walk
// of long_piece.h against joining pairs with a heap, on pieces of several
// shapes (random letters, one letter repeated, two letters alternating, line
// feeds, Chinese characters) and sizes up to BYTES (default 4,000,000), plus
// the one-off cost of building the token trees. Counts must agree; the
// program fails when they do not. Times are CPU times of the calling thread.
// Output lines are "key value" pairs.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reduce/tokens/byte_pair.h"
#include "reduce/tokens/long_piece.h"
#include "support/cpu_time.h"

using namespace tarvela::tokens;

namespace {

using tarvela::bench::seconds;

std::string shape(const std::string& name, size_t bytes) {
  std::string s;
  s.reserve(bytes + 4);
  unsigned state = 12345;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  while (s.size() < bytes) {
    if (name == "random_letters") s += static_cast<char>('a' + next(26));
    if (name == "one_letter") s += 'a';
    if (name == "two_letters") s += "ab";
    if (name == "line_feeds") s += '\n';
    if (name == "chinese") s += "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97";  // 中文字
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t largest = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4'000'000;
  PieceEncoder encoder;
  LongPieceCounter counter;
  const std::string first = shape("one_letter", kLongPiece);
  const double build = seconds([&] { counter.count(reinterpret_cast<const uint8_t*>(first.data()), first.size()); });
  std::printf("tables_build_ms %.1f\n", build * 1e3);
  for (const char* name : {"random_letters", "one_letter", "two_letters", "line_feeds", "chinese"}) {
    for (size_t bytes = kLongPiece; bytes <= largest; bytes *= 4) {
      const std::string piece = shape(name, bytes);
      const auto* data = reinterpret_cast<const uint8_t*>(piece.data());
      size_t walked = 0, joined = 0;
      const double walk = seconds([&] { walked = *counter.count(data, piece.size()); });
      const double join = seconds([&] { joined = encoder.countByJoiningPairs(data, piece.size()); });
      std::printf("%s_%zu_walk_ms %.1f\n%s_%zu_join_ms %.1f\n", name, piece.size(), walk * 1e3, name, piece.size(),
                  join * 1e3);
      if (walked != joined) {
        std::printf("MISMATCH %s %zu: %zu %zu\n", name, piece.size(), walked, joined);
        return 1;
      }
    }
  }
  return 0;
}
