/*
 * Checks what a finished job yields from an analysed text, with protection off and on, and how its
 * map is tied to a document. jobOf analyses a text with detection left on, and the spans it finds
 * are passed to buildResult together with the options. The same job is built twice, so differences
 * in output, name and receipt come from the options alone.
 */
#include "app/build_result.h"

#include <gtest/gtest.h>

#include "core/sha256.h"
#include "core/utf.h"
#include "detect/recognize.h"

namespace tarvela {
namespace {

DocumentJob jobOf(const std::string& fileName, const std::string& text, bool reduced = true) {
  AnalysisOptions options;
  options.reduce = reduced;
  return analyseText(u16(fileName), text, "txt", {u16(text)}, options);
}

TEST(BuildResult, WithAndWithoutProtection) {
  const DocumentJob job =
      jobOf("RSSMRA80A01H501U_contratto.txt", "Il codice fiscale RSSMRA80A01H501U; scrivere a mario@example.it.");
  ASSERT_EQ(job.spans.size(), 2u);
  // A fixed moment rather than the clock, so the result does not depend on when the test runs.
  const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 57);

  ResultOptions plain;
  plain.now = now;
  // The spans are passed here too, but with protection off they change nothing: the map has no
  // entries and still records the digest of the text.
  const JobResult clear = buildResult(job, job.spans, plain);
  EXPECT_EQ(clear.output, job.markdown);
  EXPECT_TRUE(clear.counts.empty());
  EXPECT_TRUE(clear.map.entries.empty());
  EXPECT_EQ(clear.map.currentOriginal->digest, sha256Hex(job.markdown));
  EXPECT_EQ(toUtf8(clear.name), "RSSMRA80A01H501U_contratto.txt");
  EXPECT_EQ(clear.receipt.operations, std::vector<std::string>{"riduzione"});

  ResultOptions protect = plain;
  protect.protect = true;
  protect.maxTokens = 500;
  const JobResult masked = buildResult(job, job.spans, protect);
  EXPECT_EQ(toUtf8(masked.output), "Il codice fiscale [CF_1]; scrivere a [EMAIL_1].");
  // The file name is masked as well, with the placeholder written without its brackets.
  EXPECT_EQ(toUtf8(masked.name), "CF_1_contratto.txt");
  EXPECT_EQ(masked.receipt.operations, (std::vector<std::string>{"riduzione", "protezione"}));
  EXPECT_EQ(masked.receipt.replaced, (mask::CategoryCounts{{"CF", 1}, {"EMAIL", 1}}));
  EXPECT_EQ(masked.receipt.file.sha256Output, sha256Hex(masked.output));
  // The original digest is taken over the input text, the output digest over the masked one.
  EXPECT_EQ(masked.receipt.file.sha256Original,
            sha256Hex(std::string_view("Il codice fiscale RSSMRA80A01H501U; scrivere a mario@example.it.")));
  const TokenCost& reference = referenceCost(masked.costs);
  EXPECT_EQ(reference.model, "claude-sonnet-5");
  EXPECT_EQ(masked.receipt.tokens->before, reference.before);
  EXPECT_EQ(masked.receipt.tokens->after, reference.after);
  EXPECT_EQ(masked.maxTokens, 500);

  // Reduction off: the receipt says so.
  const DocumentJob raw = jobOf("nota.txt", "Testo semplice.", false);
  EXPECT_EQ(buildResult(raw, raw.spans, protect).receipt.operations, std::vector<std::string>{"protezione"});
}

TEST(BuildResult, StampedMapNamesItsDocument) {
  const DocumentJob job = jobOf("nota.txt", "Scrivere a mario@example.it.");
  ResultOptions protect;
  protect.protect = true;
  JobResult r = buildResult(job, job.spans, protect);
  const std::string source = mask::newSourceId();
  stampDocument(r.map, source, r.name);
  EXPECT_EQ(source.size(), 69u);
  EXPECT_EQ(*r.map.currentOriginal->source, source);
  EXPECT_TRUE(mask::isValidMap(r.map));
  // Repeats count once and "[Nota 1]" is no placeholder, so [EMAIL_1] twice and [CF_2] give 2.
  EXPECT_EQ(countPlaceholders(u"[EMAIL_1] e [EMAIL_1], [CF_2] ma non [Nota 1]"), 2u);
}

}  // namespace
}  // namespace tarvela
