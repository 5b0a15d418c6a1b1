/*
 * Runs whole batches over texts held in memory and checks the outputs, the shared map and the
 * archive. readerOf stands in for the reading step and namesOf supplies matching file names, while
 * runBatch does the masking and numbering. The first case follows one batch through to restoring
 * and archiving, so its later checks depend on the map and rendered texts made earlier. The second
 * checks the cut-off at twenty files.
 */
#include "app/batch.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "mask/restore.h"

namespace tarvela {
namespace {

// A reader over texts held in memory, reduced as the program reduces them.
BatchReader readerOf(const std::vector<std::string>& texts) {
  // The texts are copied into the closure, so the reader stays valid after the vector it was given
  // is gone.
  return [texts](size_t i, bool) {
    if (texts[i].find_first_not_of(" \n") == std::string::npos) throw Failure::noText();
    AnalysisOptions options;
    // Detection is off while reading, so the placeholders asserted below come from runBatch, which
    // has to number values across files.
    options.detect = false;
    return analyseText(u"file" + fromUtf8(std::to_string(i + 1)) + u".txt", texts[i], "txt", {u16(texts[i])}, options);
  };
}

std::vector<std::u16string> namesOf(size_t count) {
  std::vector<std::u16string> names;
  for (size_t i = 0; i < count; ++i) names.push_back(u"file" + fromUtf8(std::to_string(i + 1)) + u".txt");
  return names;
}

TEST(Batch, OneNumberingAcrossFilesAndFailuresLeftOut) {
  const std::vector<std::string> texts = {
      "Il contribuente RSSMRA80A01H501U scrive a mario@example.it.",
      "",
      "Di nuovo RSSMRA80A01H501U, e anche BNCLRA85M41F205C.",
      "Una risposta gia protetta: [CF_1] resta.",
  };
  const BatchResult batch = runBatch(namesOf(texts.size()), readerOf(texts), BatchOptions{});
  ASSERT_EQ(batch.files.size(), 4u);
  EXPECT_EQ(batch.files[0].state, BatchFileState::Ready);
  EXPECT_EQ(batch.files[1].state, BatchFileState::Failed);
  EXPECT_EQ(batch.files[1].reason, "There is no readable text in the file.");
  EXPECT_EQ(batch.files[2].state, BatchFileState::Ready);
  EXPECT_EQ(batch.files[3].state, BatchFileState::Failed);
  EXPECT_EQ(batch.files[3].reason, "Already contains placeholders: load it on its own.");

  EXPECT_EQ(toUtf8(batch.files[0].rendered.text), "\xE2\x80\x94 Document 1 \xE2\x80\x94\nIl contribuente [CF_1] scrive a [EMAIL_1].");
  EXPECT_EQ(toUtf8(batch.files[2].rendered.text), "\xE2\x80\x94 Document 3 \xE2\x80\x94\nDi nuovo [CF_1], e anche [CF_2].");
  // The second file failed, yet the third keeps the heading "Document 3": headings follow the
  // position in the batch, not the count of ready files.
  EXPECT_EQ(batch.joinedText, batch.files[0].rendered.text + u"\n\n" + batch.files[2].rendered.text);

  // One map restores the joined output exactly, and a reply by pattern.
  const mask::RestoreResult exact = mask::restoreReply(batch.joinedText, batch.map);
  EXPECT_TRUE(exact.exact());
  EXPECT_NE(toUtf8(exact.text).find("Di nuovo RSSMRA80A01H501U, e anche BNCLRA85M41F205C."), std::string::npos);
  // The reply varies the written form: lower case in [cf_2], braces and a space in {CF 1}. Both
  // must still find their values.
  const mask::RestoreResult reply = mask::restoreReply(u"Il codice [cf_2] e {CF 1}.", batch.map);
  EXPECT_EQ(toUtf8(reply.text), "Il codice BNCLRA85M41F205C e RSSMRA80A01H501U.");

  // The archive: each ready output with its receipts, under safe names.
  const std::string zip = makeBatchArchive(batch, BatchOptions{});
  const docx::DocxPackage archive(zip);
  EXPECT_EQ(archive.read("Document 1.md").value_or(""), toUtf8(batch.files[0].rendered.text));
  EXPECT_TRUE(archive.read("Document 3.receipt.json").has_value());
  EXPECT_FALSE(archive.read("Document 2.md").has_value());
}

TEST(Batch, TwentyFilesAtMost) {
  // With 22 texts, indexes 0 to 19 are processed, while 20 and 21 are past the limit.
  const std::vector<std::string> texts(22, "Testo semplice.");
  BatchOptions options;
  options.language = Language::it;
  const BatchResult batch = runBatch(namesOf(texts.size()), readerOf(texts), options);
  EXPECT_EQ(batch.files[19].state, BatchFileState::Ready);
  EXPECT_EQ(batch.files[20].state, BatchFileState::Limited);
  EXPECT_EQ(batch.files[21].reason, "oltre i 20 file del lotto");
}

}  // namespace
}  // namespace tarvela
