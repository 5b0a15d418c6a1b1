#include "reduce/tokens/long_piece.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "reduce/tokens/byte_pair.h"
#include "reduce/tokens/rank_table.h"

namespace tarvela::tokens {
namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Pieces long enough for the walk, of shapes that make merging work in
// different ways: few long tokens, many short ones, tokens that do not fit
// together (random letters step back often), multi-byte characters, runs that
// end in the middle of their period.
TEST(LongPiece, WalkCountsAsJoiningPairs) {
  std::mt19937 random(20250214);
  auto pick = [&](std::initializer_list<const char*> units) {
    return std::string(*(units.begin() + random() % units.size()));
  };
  const std::pair<const char*, std::function<std::string()>> shapes[] = {
      {"one letter", [] { return std::string("a"); }},
      {"two letters", [] { return std::string("ab"); }},
      {"line feeds", [] { return std::string("\n"); }},
      {"spaces", [] { return std::string(" "); }},
      {"accented letter", [] { return std::string("\xc3\xa9"); }},
      {"a word and a letter", [&] { return random() % 4 ? std::string("contratto") : std::string("x"); }},
      {"random small letters", [&] { return std::string(1, static_cast<char>('a' + random() % 26)); }},
      {"random letters of both cases",
       [&] { return std::string(1, static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26)); }},
      {"random signs", [&] { return pick({"!", "-", "=", ".", "*", "#", "/", "_", "~", "€"}); }},
      {"random Chinese", [&] { return pick({"中", "文", "字", "的", "一", "是", "在", "不", "了", "有"}); }},
      {"random Cyrillic and Greek", [&] { return pick({"р", "а", "с", "т", "о", "α", "β", "γ", "δ", "ε"}); }},
      {"random emoji", [&] { return pick({"😀", "🎉", "👍", "🇮", "🇹", "\xe2\x80\x8d"}); }},
      {"random bytes", [&] { return std::string(1, static_cast<char>(random() % 256)); }},
  };
  PieceEncoder encoder;
  LongPieceCounter walk;
  for (const auto& [name, unit] : shapes) {
    for (size_t extra : {size_t{0}, size_t{3}, size_t{40000}}) {
      std::string piece;
      while (piece.size() < kLongPiece + extra) piece += unit();
      const size_t joined = encoder.countByJoiningPairs(bytesOf(piece), piece.size());
      EXPECT_EQ(walk.count(bytesOf(piece), piece.size()), joined) << name << ", " << piece.size() << " bytes";
      EXPECT_EQ(encoder.countBytes(bytesOf(piece), piece.size()), joined) << name << ", " << piece.size() << " bytes";
    }
  }
}

// The walk itself works on any length; thousands of short random pieces over
// small alphabets try far more ways for neighbouring tokens to fit together
// than the long pieces above. A piece that is itself a token is left out:
// counting takes it whole before any merging.
TEST(LongPiece, WalkAgreesOnShortRandomPieces) {
  const std::vector<std::vector<std::string>> alphabets = {
      {"a", "b", "ab", "ba", " "},
      {"t", "i", "o", "n", "a", "e", "r", "s"},
      {"\n", " ", "\t", "\r"},
      {"\xc3", "\xa9", "\xd0", "\xb0", "\xd1", "\x80", "a"},
      {"er", "ing", "zione", "men", "te", "ation", "al", "l"},
  };
  const RankTable& table = RankTable::instance();
  std::mt19937 random(7);
  PieceEncoder encoder;
  LongPieceCounter walk;
  size_t compared = 0;
  for (int round = 0; round < 4000; ++round) {
    const auto& alphabet = alphabets[round % alphabets.size()];
    std::string piece;
    const size_t units = 1 + random() % 120;
    for (size_t i = 0; i < units; ++i) piece += alphabet[random() % alphabet.size()];
    const bool wholeToken = piece.size() <= RankTable::kMaxLength && table.rank(bytesOf(piece), piece.size()) != RankTable::kNoRank;
    if (wholeToken) continue;
    ASSERT_EQ(walk.count(bytesOf(piece), piece.size()), encoder.countByJoiningPairs(bytesOf(piece), piece.size()))
        << "round " << round;
    ++compared;
  }
  EXPECT_GT(compared, 3000u);
}

}  // namespace
}  // namespace tarvela::tokens
