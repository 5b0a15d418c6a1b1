#include "reduce/tokens/tokenizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"
#include "reduce/tokens/rank_table.h"

namespace tarvela {
namespace {

// One line of expected_counts.jsonl (made by make_expected.mjs from the
// reference tokenizers).
struct ExpectedCount {
  std::u16string text;
  int64_t count;
  std::optional<int64_t> reference;  // the references' count where white space differs by design
  size_t line;
};

std::u16string partText(const nlohmann::json& part) {
  if (part.is_string()) return u16(part.get<std::string>());
  std::u16string units;
  const std::string hex = part.at("u16").get<std::string>();
  for (size_t i = 0; i < hex.size(); i += 5) units.push_back(static_cast<char16_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
  return units;
}

const std::vector<ExpectedCount>& expectedCounts() {
  static const std::vector<ExpectedCount> all = [] {
    std::vector<ExpectedCount> cases;
    std::ifstream in(std::string(TARVELA_TEST_DATA) + "/expected_counts.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line);
      ExpectedCount c{{}, json.at("count").get<int64_t>(), std::nullopt, cases.size() + 1};
      for (const auto& part : json.at("parts")) {
        const std::u16string piece = partText(part.at(0));
        for (int64_t i = part.at(1).get<int64_t>(); i > 0; --i) c.text += piece;
      }
      if (json.contains("reference")) c.reference = json.at("reference").get<int64_t>();
      cases.push_back(std::move(c));
    }
    return cases;
  }();
  return all;
}

TEST(RankTable, HoldsThePublishedRanks) {
  const auto& table = tokens::RankTable::instance();
  ASSERT_EQ(table.size(), 199998u);
  const std::pair<std::string, uint32_t> known[] = {
      {"!", 0}, {"  ", 256}, {" the", 290}, {"hello", 24912}, {" cocos", 199997}};
  for (const auto& [bytes, rank] : known) {
    EXPECT_EQ(table.rank(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), rank) << bytes;
  }
  for (const std::string& missing : {std::string(" Tribunale"), std::string(129, 'a'), std::string()}) {
    EXPECT_EQ(table.rank(reinterpret_cast<const uint8_t*>(missing.data()), missing.size()), tokens::RankTable::kNoRank);
  }
}

// Every case agrees with the reference tokenizers: astral characters,
// combining marks, white-space runs, digits, CR/LF mixes, contractions in
// every letter case, lone surrogates, 100,000-character pieces, random mixes.
TEST(CountTokens, MatchesTheReferenceCounts) {
  const auto& cases = expectedCounts();
  ASSERT_GT(cases.size(), 1000u);
  for (const auto& c : cases) {
    EXPECT_EQ(countTokens(c.text), c.count) << "line " << c.line;
    EXPECT_EQ(countTokens(c.text, TokenFamily::claude), (c.count * 115 + 99) / 100) << "line " << c.line;
  }
}

// U+FEFF is white space and U+0085 is not, where the references use Unicode
// White_Space; at least one case must show the difference in the count.
TEST(CountTokens, UsesTheProgramsWhiteSpaceSet) {
  size_t differing = 0, marked = 0;
  for (const auto& c : expectedCounts()) {
    if (!c.reference) continue;
    ++marked;
    EXPECT_EQ(countTokens(c.text), c.count) << "line " << c.line;
    if (*c.reference != c.count) ++differing;
  }
  EXPECT_GE(marked, 10u);
  EXPECT_GE(differing, 1u);
  // Two U+FEFF and a letter: the white-space run gives its last character to
  // the letter (3 tokens); as non-space punctuation they would make 2.
  EXPECT_EQ(countTokens(u"\uFEFF\uFEFFx"), 3);
}

TEST(TokenCounter, AgreesWithCountTokensWhetherTheCacheIsEmptyPartlyFilledOrFull) {
  const auto& cases = expectedCounts();
  TokenCounter shared = createTokenCounter();
  TokenCounter full = createTokenCounter();
  // Fill one cache past its 16,384 entries with distinct short pieces.
  std::u16string filler;
  for (int i = 0; i < 20000; ++i) filler += u" w" + u16(std::to_string(i * 7919 % 100003)) + u"x";
  EXPECT_EQ(full(filler), countTokens(filler));
  for (const auto& c : cases) {
    EXPECT_EQ(createTokenCounter()(c.text), c.count) << "line " << c.line;
    EXPECT_EQ(shared(c.text), c.count) << "line " << c.line;
    EXPECT_EQ(full(c.text, TokenFamily::claude), (c.count * 115 + 99) / 100) << "line " << c.line;
  }
  // A second pass hits the cache for every short piece.
  for (const auto& c : cases) EXPECT_EQ(shared(c.text), c.count) << "line " << c.line;
}

TEST(CountTokens, FamilyAdjustment) {
  const std::pair<int64_t, int64_t> table[] = {{0, 0}, {1, 2}, {20, 23}, {100, 115}, {3, 4}, {7, 9}, {1000000, 1150000}};
  for (const auto& [raw, claude] : table) {
    EXPECT_EQ(adjustForFamily(raw, TokenFamily::openai), raw);
    EXPECT_EQ(adjustForFamily(raw, TokenFamily::claude), claude) << raw;
  }
  EXPECT_EQ(countTokens(u"", TokenFamily::claude), 0);
  EXPECT_EQ(countTokens(u"hello"), 1);
  EXPECT_EQ(countTokens(u"hello", TokenFamily::claude), 2);
  EXPECT_EQ(createTokenCounter()(u"hello", TokenFamily::claude), 2);
  // The adjustment applies once to the total, not per piece: 20 one-token pieces.
  std::u16string twenty;
  for (int i = 0; i < 20; ++i) twenty += u" the";
  EXPECT_EQ(createTokenCounter()(twenty, TokenFamily::claude), 23);
}

TEST(CountTokens, RefusesSpecialTokensNamingTheFirst) {
  const std::pair<std::u16string, std::string> table[] = {
      {u"<|endoftext|>", "<|endoftext|>"},
      {u"a <|endofprompt|> b", "<|endofprompt|>"},
      {u"x<|endofprompt|> then <|endoftext|>", "<|endofprompt|>"},
      {u"<|<|endoftext|><|endofprompt|>", "<|endoftext|>"},
      {u"end <|endoftext|>", "<|endoftext|>"},
  };
  for (const auto& [text, token] : table) {
    const std::string expected = "The text contains a special token that is not allowed: " + token;
    TokenCounter counter = createTokenCounter();
    for (int call = 0; call < 3; ++call) {
      try {
        if (call == 0) countTokens(text);
        if (call == 1) counter(text);
        if (call == 2) countTokens(text, TokenFamily::claude);
        ADD_FAILURE() << toUtf8(text) << " was counted";
      } catch (const Failure& f) {
        EXPECT_EQ(f.message(), expected);
      }
    }
  }
}

TEST(TokenFamilyName, RoundTrips) {
  EXPECT_EQ(parseTokenFamily("openai"), TokenFamily::openai);
  EXPECT_EQ(parseTokenFamily("claude"), TokenFamily::claude);
  EXPECT_EQ(parseTokenFamily("Claude"), std::nullopt);
  EXPECT_EQ(familyName(TokenFamily::claude), "claude");
}

}  // namespace
}  // namespace tarvela
