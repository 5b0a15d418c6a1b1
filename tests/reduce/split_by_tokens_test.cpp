/*
 * Exercises splitByTokens from the caller's side. Generated contract prose and awkward texts go
 * in, and the parts are checked by stripping each header, joining the rest and comparing it with
 * the input. Further tests pin the failure messages, the progress reports and what a stop request
 * leaves behind. A text that fits comes back as one part without a header, so the shared checker
 * applies only to real splits.
 */
#include "reduce/split_by_tokens.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/failure.h"
#include "core/regex.h"
#include "core/utf.h"

namespace tarvela {
namespace {

// Catches Failure alone; another exception type escapes and fails the test by itself. The fallback
// string makes a missing failure show up as a plain mismatch.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.message();
  }
  return "no failure";
}

// A text of `paragraphs` paragraphs of contract prose holding placeholders.
std::u16string contractText(int paragraphs) {
  std::u16string text;
  // Numbers wrap so placeholders recur: i = 17 gives "Art. 18" with PERSONA_1 and INDIRIZZO_3.
  for (int i = 0; i < paragraphs; ++i) {
    text += u16("Art. " + std::to_string(i + 1) + " - Il signor [PERSONA_" + std::to_string(i % 17 + 1) +
                "] residente in [INDIRIZZO_" + std::to_string(i % 5 + 1) +
                "] si obbliga a consegnare la merce entro trenta giorni dalla data dell'ordine, "
                "salvo diverso accordo scritto con [AZIENDA_12].\n\n");
  }
  return text;
}

// Checks the invariants of a split: the slices give the text back, every part
// with its header fits the limit in the Claude family, headers number the
// parts, and no placeholder is cut.
void expectValidSplit(const std::u16string& text, const std::vector<std::u16string>& parts, double limit) {
  // A fatal assertion here leaves only this helper; the calling test goes on with its next case.
  ASSERT_GE(parts.size(), 2u);
  static const Regex placeholder("\\[[A-Z]+_[0-9]+\\]");
  std::u16string joined;
  std::vector<size_t> cuts;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::u16string header = partHeader(i + 1, parts.size());
    ASSERT_TRUE(parts[i].starts_with(header)) << i;
    EXPECT_LE(countTokens(parts[i], TokenFamily::claude), limit) << i;
    joined += parts[i].substr(header.size());
    // Offsets count text without headers, so they can be compared directly with the match
    // positions in the original.
    cuts.push_back(joined.size());
  }
  EXPECT_EQ(joined, text);
  for (const Regex::Match& m : placeholder.findAll(text)) {
    // Strict on both sides: a cut touching either edge of a placeholder is allowed.
    for (size_t cut : cuts) EXPECT_FALSE(cut > m.start && cut < m.end) << "cut at " << cut;
  }
}

TEST(SplitByTokens, TextWithinTheLimitComesBackAlone) {
  // The empty text must give one empty part, not an empty list, which is what a stopped split
  // returns.
  for (const std::u16string& text : {std::u16string(), std::u16string(u"Breve testo."), contractText(2)}) {
    std::vector<std::u16string> parts = splitByTokens(text, 50'000);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], text);
  }
}

TEST(SplitByTokens, PartsFitAndRebuildTheText) {
  const std::u16string text = contractText(60);
  for (double limit : {50.0, 64.0, 200.0, 1'000.0, 2'500.5}) {
    std::vector<std::u16string> parts = splitByTokens(text, limit);
    expectValidSplit(text, parts, limit);
  }
  std::vector<std::u16string> openai = splitByTokens(text, 300, TokenFamily::openai);
  ASSERT_GE(openai.size(), 2u);
  for (const auto& p : openai) EXPECT_LE(countTokens(p), 300);
}

TEST(SplitByTokens, OddTextsSplitCleanly) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  std::u16string noSpaces(6'000, u'x');
  std::u16string surrogates;
  for (int i = 0; i < 800; ++i) surrogates += u"città \xD83D\xDE00 \xD800 [PERSONA_1]";
  // With nothing between the placeholders, the only cuts allowed are between "]" and "[".
  std::u16string placeholders;
  for (int i = 0; i < 600; ++i) placeholders += u"[PERSONA_" + u16(std::to_string(i)) + u"]";
  const Case cases[] = {{"one long word", noSpaces},
                        {"emoji and lone surrogates", surrogates},
                        {"placeholders only", placeholders},
                        {"line feeds only", std::u16string(3'000, u'\n')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> parts = splitByTokens(c.text, 60);
    expectValidSplit(c.text, parts, 60);
  }
}

TEST(SplitByTokens, Failures) {
  const std::u16string text = contractText(5);
  EXPECT_EQ(messageOf([&] { splitByTokens(text, 49); }), "Limite di token troppo basso.");
  // NaN compares false with everything, so a bare "limit < 50" test would let it through.
  EXPECT_EQ(messageOf([&] { splitByTokens(text, std::nan("")); }), "Limite di token troppo basso.");
  EXPECT_EQ(messageOf([&] { splitByTokens(text, std::numeric_limits<double>::infinity()); }), "Limite di token troppo basso.");
  EXPECT_NO_THROW(splitByTokens(text, 50));
  // Digits are cut in threes before counting, so these 400 make 134 pieces; the placeholder may
  // not be cut and cannot fit in 50.
  std::u16string huge = u"Testo [PERSONA_" + std::u16string(400, u'7') + u"] fine.";
  EXPECT_EQ(messageOf([&] { splitByTokens(huge, 50); }), "TOKEN_SPLIT_LIMIT");
  EXPECT_EQ(messageOf([&] { splitByTokens(text + u"<|endofprompt|>", 100); }),
            "The text contains a special token that is not allowed: <|endofprompt|>");
}

TEST(SplitByTokens, ProgressOnlyGrows) {
  std::vector<double> seen;
  splitByTokens(contractText(400), 500, TokenFamily::claude, [&](double p) { seen.push_back(p); });
  ASSERT_FALSE(seen.empty());
  EXPECT_LE(seen.size(), 101u);
  // Each report must reach a new whole percent: 0.101 followed by 0.109 would fail. Values 0 to
  // 100 hence allow at most 101 reports.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(int(seen[i] * 100), int(seen[i - 1] * 100));
  EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

TEST(SplitByTokens, AStopRequestEndsTheSplitAtOnce) {
  std::u16string text;
  while (text.size() < 4'000'000) text += contractText(50);
  std::atomic<int> reports = 0;
  // Starts non-empty so that the final check proves the stopped call returned an empty list.
  std::vector<std::u16string> parts{u"not yet"};
  // jthread passes its own stop token as the first argument, the one request_stop() signals.
  std::jthread worker([&](std::stop_token stop) {
    parts = splitByTokens(text, 50, TokenFamily::claude, [&](double) { ++reports; }, stop);
  });
  while (reports == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The clock starts after the first report, so it measures stopping alone, with the split known
  // to be under way.
  auto before = std::chrono::steady_clock::now();
  worker.request_stop();
  // Joining must come before parts is read, since the worker assigns it.
  worker.join();
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::milliseconds(500));
  EXPECT_TRUE(parts.empty());
}

}  // namespace
}  // namespace tarvela
